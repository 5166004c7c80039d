// One copy of the game for one folder: the lock that keeps it so, where the first copy listens
// for later starts, and what a later start finds.

#include "host/single_copy.h"
#include "single_copy_expectations.h"
#include "support/disk_fixtures.h"
#include "support/test_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace sorobina;
using namespace sorobina::testing;

namespace {

using std::chrono::milliseconds;

// Long enough for any machine under load; a copy that answers ends the wait at once.
constexpr milliseconds Patience{60000};

// A first copy in a process of its own (lock_child), which a test can kill outright.
class Holder {
public:
    ~Holder() {
        process_.kill();
        process_.waitForFinished();
    }

    bool start(const QString& app, const QString& run) {
        // Beside this test, by a path that a Windows build run under Wine reads too.
        process_.start(QCoreApplication::applicationDirPath() + QStringLiteral("/lock_child"),
                       {app, run});
        return process_.waitForStarted() && line() == "held";
    }

    QByteArray line() {
        while (!process_.canReadLine()) {
            if (!process_.waitForReadyRead(int(Patience.count())))
                return process_.readAll();
        }
        return process_.readLine().trimmed();
    }

    bool kill() {
        process_.kill();
        return process_.waitForFinished() && process_.exitStatus() == QProcess::CrashExit;
    }

private:
    QProcess process_;
};

} // namespace

Q_DECLARE_METATYPE(sorobina::FolderClaim)

class TestSingleCopy : public QObject {
    Q_OBJECT
private slots:
    void listensInThePlayersOwnFolder_data();
    void listensInThePlayersOwnFolder();
    void aTakenNameLosesOnlyTheRaise();
    void secondStartRaisesTheFirstCopy();
    void aHangUpIsNoAnswer();
    void lockIsThePlayersAlone();
    void lockOfAKilledCopyIsTaken_data();
    void lockOfAKilledCopyIsTaken();
    void fullDisk_data();
    void fullDisk();
    void squattedNameIsNeverAsked();
    void leftoverSocketGoesBeforeListening();
    void aLockOthersMayOpenIsReplaced_data();
    void aLockOthersMayOpenIsReplaced();
    void secondStartFindsTheFirstWhereItListens();
};

void TestSingleCopy::listensInThePlayersOwnFolder_data() {
    QTest::addColumn<bool>("inside"); // a folder of the player's own is given, or none
    QTest::newRow("the player's own folder") << true;
    QTest::newRow("none") << false;
}

// In shared /tmp (where Qt puts a bare name) another user could take the name first.
void TestSingleCopy::listensInThePlayersOwnFolder() {
    QFETCH(bool, inside);
    const CopyFolders folders;
    QVERIFY(folders.work.isValid());
    const QString dir = inside ? folders.run : QString();
    CheckListeningName(SingleCopy::serverName(folders.app, dir), folders.app, dir);
}

// Something the game may not remove holds the socket's name: the first copy still runs and
// keeps the folder, and a second start still ends.
void TestSingleCopy::aTakenNameLosesOnlyTheRaise() {
    CheckATakenNameLosesOnlyTheRaise();
}

// The second start's request reaches the first copy, which answers it.
void TestSingleCopy::secondStartRaisesTheFirstCopy() {
    const CopyFolders folders;
    Holder first;
    QVERIFY(first.start(folders.app, folders.run));
    SingleCopy second(folders.app, folders.run);
    QString why;
    QCOMPARE(second.claim(Patience, why), FolderClaim::Answered);
    QCOMPARE(first.line(), QByteArray("raised"));
    QCOMPARE(Entries(folders.app), QStringList{"Sorobina.lock"});
}

void TestSingleCopy::aHangUpIsNoAnswer() {
    CheckAHangUpIsNoAnswer();
}

// Another user who could open the lock could hold it and keep the player's game from starting.
void TestSingleCopy::lockIsThePlayersAlone() {
    const CopyFolders folders;
    CheckLockIsThePlayersAlone(folders.app, folders.run);
}

void TestSingleCopy::lockOfAKilledCopyIsTaken_data() {
    QTest::addColumn<bool>("liveProcessId");
    QTest::newRow("killed") << false;
    // Wine gives the next process the killed one's id; whoever has the id now decides nothing.
    QTest::newRow("killed, a live process's id in the file") << true;
}

// A kill leaves the lock file behind, but not its lock.
void TestSingleCopy::lockOfAKilledCopyIsTaken() {
    QFETCH(bool, liveProcessId);
    const CopyFolders folders;
    {
        Holder killed;
        QVERIFY(killed.start(folders.app, folders.run));
        QVERIFY(killed.kill());
    }
    const QString lock = SingleCopy::lockPath(folders.app);
    QVERIFY(QFileInfo::exists(lock));
    if (liveProcessId)
        QVERIFY(Put(lock, QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                              QCoreApplication::applicationName().toUtf8() + '\n' +
                              QSysInfo::machineHostName().toUtf8() + '\n' +
                              QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() +
                              '\n'));
    SingleCopy next(folders.app, folders.run);
    QString why;
    QCOMPARE(next.claim(milliseconds(0), why), FolderClaim::Claimed);
    // And holds it: the start after it is a second copy.
    SingleCopy later(folders.app, folders.run);
    QVERIFY(later.claim(milliseconds(0), why) != FolderClaim::Claimed);
}

void TestSingleCopy::fullDisk_data() {
    QTest::addColumn<bool>("lockFileThere"); // left by an earlier run
    QTest::addColumn<FolderClaim>("claim");
    QTest::addColumn<QString>("why");
    // The first copy started on the full disk; the second is sent to it.
    QTest::newRow("a copy running") << true << FolderClaim::Answered << QString();
    QTest::newRow("no room for a lock file")
        << false << FolderClaim::Unusable << "No space left on device: {lock}";
}

// A lock takes no bytes: on a full disk the first copy still locks the lock file there and a
// second start still ends, and a start that cannot make its lock file says so.
void TestSingleCopy::fullDisk() {
    QFETCH(bool, lockFileThere);
    QFETCH(FolderClaim, claim);
    QFETCH(QString, why);
    const CopyFolders folders;
    // Without a lock file, not even room for one more name.
    SmallFileSystem fs(folders.app, 16, lockFileThere ? 0 : 1);
    if (!fs.mounted())
        QSKIP(qPrintable("Cannot mount a small file system: " + fs.why()));
    const QString lock = SingleCopy::lockPath(folders.app);
    if (lockFileThere) {
        QVERIFY(Put(lock, QByteArray()));
        fs.fillUp();
    }
    Holder first;
    if (lockFileThere)
        QVERIFY(first.start(folders.app, folders.run));

    SingleCopy second(folders.app, folders.run);
    QString reason;
    QCOMPARE(second.claim(Patience, reason), claim);
    QCOMPARE(reason, why.replace("{lock}", lock));
    if (lockFileThere)
        QCOMPARE(first.line(), QByteArray("raised"));
}

// The name of the socket in shared /tmp, where another user may listen, is never asked.
void TestSingleCopy::squattedNameIsNeverAsked() {
    CheckASquattedNameIsNeverAsked();
}

// A copy that was killed leaves its socket behind; the next one removes it and listens.
void TestSingleCopy::leftoverSocketGoesBeforeListening() {
    CheckALeftoverSocketGoesBeforeListening();
}

void TestSingleCopy::aLockOthersMayOpenIsReplaced_data() {
    QTest::addColumn<int>("mode");
    // As the previous release left it, or made by hand with umask 022.
    QTest::newRow("0644") << 0644;
    QTest::newRow("group may read") << 0640;
    QTest::newRow("others may read") << 0604;
    QTest::newRow("others may write") << 0666;
}

// Another user who could open the lock could hold it and keep every start of the player's out.
void TestSingleCopy::aLockOthersMayOpenIsReplaced() {
    QFETCH(int, mode);
    CheckALockOthersMayOpenIsReplaced(mode);
}

// The first copy's folder of the player's own is not the one a later start would take (another
// user took the first name since, or one of them has $XDG_RUNTIME_DIR): the later start finds
// the first where its lock file says it listens.
void TestSingleCopy::secondStartFindsTheFirstWhereItListens() {
    const CopyFolders folders;
    const QString elsewhere = folders.work.filePath("run-1");
    QVERIFY(QDir().mkpath(elsewhere));
    QVERIFY(QFile(elsewhere).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ExeOwner));
    Holder first;
    QVERIFY(first.start(folders.app, folders.run));
    SingleCopy second(folders.app, elsewhere);
    QString why;
    QCOMPARE(second.claim(Patience, why), FolderClaim::Answered);
    QCOMPARE(first.line(), QByteArray("raised"));
}

QTEST_GUILESS_MAIN(TestSingleCopy)
#include "tst_single_copy.moc"
