#include "host/opener.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QObject>
#include <QProcess>

namespace sorobina::opener {

namespace {

// The help page is named by its bare name; the desktop's opener wants a full path.
QString resolvedDocument(const QString& name) {
    const QFileInfo here(name);
    if (here.exists())
        return here.absoluteFilePath();
    return QFileInfo(QCoreApplication::applicationDirPath() + QLatin1Char('/') + name)
        .absoluteFilePath();
}

} // namespace

QString programFor(const QString& word) {
    if (word.compare(QLatin1String("Explorer"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("xdg-open");
    return word;
}

Status start(const QString& commandLine, std::function<void()> whenFailed) {
    QStringList words = QProcess::splitCommand(commandLine);
    if (words.isEmpty())
        return Status::failure(QStringLiteral("Empty command line"));
    const QString first = words.takeFirst();
    const QString program = programFor(first);
    if (program != first) {
        for (QString& word : words)
            word = resolvedDocument(word);
    }
    // The opener is watched, not waited for: without a browser it starts, fails to show the
    // page and exits with an error, which only its exit status tells. The process object has
    // no parent and goes only once the program has ended, so nothing kills the program, not
    // even the end of the game.
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments(words);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(
        process, &QProcess::finished, process,
        [process, whenFailed = std::move(whenFailed)](int code, QProcess::ExitStatus status) {
            process->deleteLater();
            if ((status != QProcess::NormalExit || code != 0) && whenFailed)
                whenFailed();
        });
    process->start();
    // Only the start itself is awaited, as a detached start would be.
    if (!process->waitForStarted()) {
        const QString why = process->errorString();
        delete process;
        return Status::failure(QStringLiteral("Cannot start %1: %2").arg(program, why));
    }
    return Status::success();
}

} // namespace sorobina::opener
