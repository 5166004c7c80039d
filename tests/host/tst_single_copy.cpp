// One copy of the game for one folder: where the first copy listens for later starts, and
// what it does when it cannot listen there.

#include "host/single_copy.h"
#include "single_copy_expectations.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace sorobina;
using namespace sorobina::testing;

class TestSingleCopy : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void listensInThePlayersOwnFolder_data();
    void listensInThePlayersOwnFolder();
    void aTakenNameLosesOnlyTheRaise();

private:
    QByteArray runtime_;
    bool hadRuntime_ = false;
};

void TestSingleCopy::init() {
    hadRuntime_ = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    runtime_ = qgetenv("XDG_RUNTIME_DIR");
}

void TestSingleCopy::cleanup() {
    if (hadRuntime_)
        qputenv("XDG_RUNTIME_DIR", runtime_);
    else
        qunsetenv("XDG_RUNTIME_DIR");
}

void TestSingleCopy::listensInThePlayersOwnFolder_data() {
    QTest::addColumn<QString>("runtime"); // {dir}: a fresh folder; empty: unset
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("inside");
    QTest::newRow("the player's alone") << "{dir}" << 0700 << true;
    QTest::newRow("unset") << "" << 0700 << false;
    QTest::newRow("open to others") << "{dir}" << 0755 << false;
    QTest::newRow("relative") << "run" << 0700 << false;
}

// In shared /tmp (where Qt puts a bare name) another user could take the name first.
void TestSingleCopy::listensInThePlayersOwnFolder() {
    QFETCH(QString, runtime);
    QFETCH(int, mode);
    QFETCH(bool, inside);
    const QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString dir = work.filePath("run");
    QVERIFY(QDir().mkdir(dir));
    QFile(dir).setPermissions(QFileDevice::Permissions(
        mode == 0700 ? QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                     : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                           QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                           QFileDevice::ExeOther));
    runtime.replace("{dir}", dir);
    if (runtime.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));

    const QString name = SingleCopy::serverName(work.path());
    CheckListeningName(name, work, dir, inside);
}

// Something the game may not remove holds the socket's name: the first copy still runs and
// keeps the folder, and a second start still ends.
void TestSingleCopy::aTakenNameLosesOnlyTheRaise() {
    CheckATakenNameLosesOnlyTheRaise();
}

QTEST_MAIN(TestSingleCopy)
#include "tst_single_copy.moc"
