/*
 * Sounds a short bell without waiting for it to end. PlayBeep does nothing without a QApplication
 * or, on Unix other than macOS, without an X or Wayland display. There it rings through one shared
 * BellProcess if the player program is found, and otherwise falls back to the toolkit's beep.
 * BellProcess keeps one current player and drops rings that come while it is still busy.
 */
#include "host/beep.h"

#include <QApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <utility>

namespace sorobina {

BellProcess::BellProcess(QString program, QStringList arguments, int patienceMs)
    : program_(std::move(program)), arguments_(std::move(arguments)), patienceMs_(patienceMs) {}

BellProcess::~BellProcess() {
    // Reaped here, so that no process object is destroyed while its process still runs.
    for (QProcess* process : owner_.findChildren<QProcess*>()) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished();
        }
    }
}

void BellProcess::ring() {
    // With a patience of 2000, a ring 1500 ms after the last start is dropped, while one after
    // 2500 ms kills the player and starts another.
    if (playing_ && playing_->state() != QProcess::NotRunning) {
        if (!started_.hasExpired(patienceMs_))
            return;
        QProcess* stuck = std::exchange(playing_, nullptr);
        // Connected before the kill, so that finished is not missed; until deleted, the process
        // stays a child of owner_, where the destructor finds it.
        QObject::connect(stuck, &QProcess::finished, stuck, &QObject::deleteLater);
        stuck->kill();
    }
    if (!playing_) {
        playing_ = new QProcess(&owner_);
        playing_->setStandardInputFile(QProcess::nullDevice());
        playing_->setStandardOutputFile(QProcess::nullDevice());
        playing_->setStandardErrorFile(QProcess::nullDevice());
    }
    started_.start();
    playing_->start(program_, arguments_);
}

namespace {

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
bool HasDisplay() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

// The X bell behind QApplication::beep() is silenced by most Linux desktops.
BellProcess* MakeDesktopBell() {
    const QString player = QStandardPaths::findExecutable(QStringLiteral("canberra-gtk-play"));
    if (player.isEmpty())
        return nullptr;
    return new BellProcess(
        player, {QStringLiteral("--id=bell"), QStringLiteral("--description=Sorobina")}, 2000);
}

// The player is searched for once, on the first call; a null result is kept too.
BellProcess* DesktopBell() {
    // Never destroyed: a bell still ringing when the game ends finishes on its own.
    static BellProcess* const bell = MakeDesktopBell();
    return bell;
}
#endif

} // namespace

void PlayBeep() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (!HasDisplay())
        return;
    if (BellProcess* bell = DesktopBell()) {
        bell->ring();
        return;
    }
#endif
    QApplication::beep();
}

} // namespace sorobina
