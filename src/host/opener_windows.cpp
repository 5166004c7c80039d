#include "host/opener.h"

#include <QDir>
#include <QProcess>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace sorobina::opener {

QString programFor(const QString& word) {
    if (word.compare(QLatin1String("Explorer"), Qt::CaseInsensitive) != 0)
        return word;
    // By its full path: CreateProcess looks in the current directory, which is the game's own
    // folder when the help starts, before the system's folders.
    wchar_t folder[MAX_PATH] = {};
    const UINT length = ::GetWindowsDirectoryW(folder, MAX_PATH);
    const QString windows = length > 0 && length < MAX_PATH
                                ? QString::fromWCharArray(folder, static_cast<qsizetype>(length))
                                : QStringLiteral("C:\\Windows");
    return QDir::toNativeSeparators(QDir(windows).filePath(QStringLiteral("explorer.exe")));
}

// explorer.exe's exit status tells nothing of whether it showed the page: only a failed start
// counts, and whenFailed never runs.
Status start(const QString& commandLine, std::function<void()>) {
    QStringList words = QProcess::splitCommand(commandLine);
    if (words.isEmpty())
        return Status::failure(QStringLiteral("Empty command line"));
    const QString program = programFor(words.takeFirst());
    QProcess process;
    process.setProgram(program);
    process.setArguments(words);
    // Maximized, as the game has always started it; being started by the window in front, it
    // takes the focus.
    process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments* arguments) {
        arguments->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
        arguments->startupInfo->wShowWindow = SW_SHOWMAXIMIZED;
    });
    if (!process.startDetached())
        return Status::failure(QStringLiteral("Cannot start %1").arg(program));
    return Status::success();
}

} // namespace sorobina::opener
