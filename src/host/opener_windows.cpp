#include "host/opener.h"

#include <QProcess>

namespace sorobina::opener {

// explorer.exe's exit status tells nothing of whether it showed the page: only a failed start
// counts, and whenFailed never runs.
Status start(const QString& commandLine, std::function<void()>) {
    QStringList words = QProcess::splitCommand(commandLine);
    if (words.isEmpty())
        return Status::failure(QStringLiteral("Empty command line"));
    QString program = words.takeFirst();
    if (program.compare(QLatin1String("Explorer"), Qt::CaseInsensitive) == 0)
        program = QStringLiteral("explorer.exe");
    if (!QProcess::startDetached(program, words))
        return Status::failure(QStringLiteral("Cannot start %1").arg(program));
    return Status::success();
}

} // namespace sorobina::opener
