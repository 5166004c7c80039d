#include "host/beep.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

using sorobina::BellProcess;

namespace {

// The processes this test has started and not yet reaped.
int ChildProcesses() {
    QFile children(QStringLiteral("/proc/self/task/%1/children").arg(::getpid()));
    if (!children.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pids = children.readAll().simplified();
    return pids.isEmpty() ? 0 : static_cast<int>(pids.count(' ') + 1);
}

} // namespace

class TestBeep : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QString log_;

    // A player that notes each start with its arguments, prints to both outputs and then
    // plays for `seconds`.
    QStringList player(int seconds) const {
        return {QStringLiteral("-c"),
                QStringLiteral("echo \"ran $1\" >> \"$0\"; echo out; echo err >&2; exec sleep %1")
                    .arg(seconds),
                log_, QStringLiteral("bell")};
    }

    QStringList starts() const {
        QFile file(log_);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private slots:
    void init() {
        QVERIFY(dir_.isValid());
        log_ = dir_.filePath(QStringLiteral("starts.txt"));
        QFile::remove(log_);
        QCOMPARE(ChildProcesses(), 0);
    }

    void headlessBeepStartsNothing() {
        for (int i = 0; i < 50; ++i)
            sorobina::PlayBeep();
        QCOMPARE(ChildProcesses(), 0);
    }

    void quickRingsShareOnePlayer() {
        {
            BellProcess bell(QStringLiteral("/bin/sh"), player(30), 60000);
            for (int i = 0; i < 20; ++i)
                bell.ring();
            QCOMPARE(ChildProcesses(), 1);
            QTRY_COMPARE(starts(), QStringList{QStringLiteral("ran bell")});
        }
        QCOMPARE(ChildProcesses(), 0);
    }

    void finishedPlayerRingsAgain() {
        BellProcess bell(QStringLiteral("/bin/sh"), player(0), 60000);
        bell.ring();
        QTRY_COMPARE(starts().size(), 1);
        QTRY_COMPARE(ChildProcesses(), 0);
        bell.ring();
        QTRY_COMPARE(starts().size(), 2);
    }

    void stuckPlayerIsReplaced() {
        {
            BellProcess bell(QStringLiteral("/bin/sh"), player(30), 0);
            bell.ring();
            QTRY_COMPARE(starts().size(), 1);
            bell.ring();
            QTRY_COMPARE(starts().size(), 2);
            QTRY_COMPARE(ChildProcesses(), 1);
        }
        QCOMPARE(ChildProcesses(), 0);
    }
};

QTEST_MAIN(TestBeep)
#include "tst_beep.moc"
