#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>

class QProcess;

namespace sorobina {

// A short sound; does nothing harmful without a display or a sound device. On Linux it is the
// desktop's bell sound through canberra-gtk-play when that is installed, which follows the
// desktop's sound theme and its sound settings; otherwise the toolkit's beep.
void PlayBeep();

// Plays a sound through an external program, one at a time, without waiting for it: a ring
// while the last sound still plays does nothing, so quick beeps never pile up processes. A
// player still running after patienceMs is taken as stuck, stopped, and replaced. What the
// player prints is discarded.
class BellProcess {
public:
    BellProcess(QString program, QStringList arguments, int patienceMs);
    ~BellProcess();
    BellProcess(const BellProcess&) = delete;
    BellProcess& operator=(const BellProcess&) = delete;

    void ring();

private:
    QString program_;
    QStringList arguments_;
    int patienceMs_;
    QObject owner_; // parent of the player processes, the stopped ones until they are reaped
    QProcess* playing_ = nullptr;
    QElapsedTimer started_;
};

} // namespace sorobina
