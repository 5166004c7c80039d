// The one rule for the files the game writes and appends to, on POSIX, with a second user: in a
// folder that others may write (group or others, sticky or not) only a file of the player's own
// is written, and without the sticky bit no link is followed at all; elsewhere only a link of
// the player's own to a regular file of the player's own is followed, the folder of each step
// judged again. Whatever is refused stays as it was.

#include "host/disk.h"
#include "host/disk_append.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace sorobina;
using namespace sorobina::testing;

namespace {

// The user who is not the player: "nobody", whom root can give files to.
constexpr uid_t OtherUser = 65534;

enum class At {
    File, // a regular file at the name
    Link, // a link at the name to a regular file in the target folder
    Chain // a link at the name to a link of the player's in the target folder, to a file in a
          // folder of the player's alone
};

} // namespace

Q_DECLARE_METATYPE(At)

class TestSharedFolders : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void oneRule_data();
    void oneRule();
};

void TestSharedFolders::initTestCase() {
    if (::geteuid() != 0)
        QSKIP("Only root can give a file or a link to another user");
}

void TestSharedFolders::oneRule_data() {
    QTest::addColumn<bool>("append");  // the history's append, or a save's replacement
    QTest::addColumn<int>("mode");     // of the folder that holds the name
    QTest::addColumn<At>("at");        // what stands at the name
    QTest::addColumn<bool>("foreign"); // the entry at the name is another user's
    QTest::addColumn<int>("targetMode");
    QTest::addColumn<bool>("foreignTarget"); // the file the link leads to is another user's
    QTest::addColumn<bool>("written");       // through the link, or into the file

    for (const bool append : {false, true}) {
        const auto row = [append](const char* name) {
            return &QTest::newRow(
                qPrintable(QString::fromLatin1(name) + (append ? " (append)" : " (save)")));
        };
        *row("own link, own folder")
            << append << 0755 << At::Link << false << 0755 << false << true;
        *row("own link, sticky shared folder")
            << append << 01777 << At::Link << false << 0755 << false << true;
        *row("own link, group-writable folder")
            << append << 0775 << At::Link << false << 0755 << false << false;
        *row("own link, world-writable folder")
            << append << 0777 << At::Link << false << 0755 << false << false;
        *row("another's link, group-writable folder")
            << append << 0775 << At::Link << true << 0755 << false << false;
        *row("another's link, world-writable folder")
            << append << 0777 << At::Link << true << 0755 << false << false;
        *row("another's link, sticky shared folder")
            << append << 01777 << At::Link << true << 0755 << false << false;
        *row("another's link, own folder")
            << append << 0755 << At::Link << true << 0755 << false << false;
        *row("own link to another's file")
            << append << 0755 << At::Link << false << 0755 << true << false;
        *row("own link to own file in a shared folder")
            << append << 0755 << At::Link << false << 0777 << false << true;
        *row("own link to own link in a world-writable folder")
            << append << 0755 << At::Chain << false << 0777 << false << false;
        *row("own link to own link in a sticky shared folder")
            << append << 0755 << At::Chain << false << 01777 << false << true;
        *row("own file, world-writable folder")
            << append << 0777 << At::File << false << 0 << false << true;
        *row("another's file, own folder")
            << append << 0755 << At::File << true << 0 << false << true;
        *row("another's file, group-writable folder")
            << append << 0775 << At::File << true << 0 << false << false;
        *row("another's file, world-writable folder")
            << append << 0777 << At::File << true << 0 << false << false;
        *row("another's file, sticky shared folder")
            << append << 01777 << At::File << true << 0 << false << false;
    }
}

void TestSharedFolders::oneRule() {
    QFETCH(bool, append);
    QFETCH(int, mode);
    QFETCH(At, at);
    QFETCH(bool, foreign);
    QFETCH(int, targetMode);
    QFETCH(bool, foreignTarget);
    QFETCH(bool, written);

    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString names = work.filePath("names");
    const QString targets = work.filePath("targets");
    const QString own = work.filePath("own");
    for (const QString& folder : {names, targets, own})
        QVERIFY(QDir().mkdir(folder));
    const QString path = names + (append ? QStringLiteral("/Sorobina-history.csv")
                                         : QStringLiteral("/Sorobina.dat"));
    const QByteArray old = "started,mode\r\nan earlier row\r\n";
    const QString file = at == At::File ? path : at == At::Link ? targets + "/file" : own + "/file";
    QVERIFY(Put(file, old));
    if (at != At::File)
        QVERIFY(QFile::link(at == At::Link ? file : targets + "/link", path));
    if (at == At::Chain)
        QVERIFY(QFile::link(file, targets + "/link"));
    const QByteArray entry = QFile::encodeName(path);
    if (foreign)
        QCOMPARE(::lchown(entry.constData(), OtherUser, OtherUser), 0);
    if (foreignTarget)
        QCOMPARE(::chown(QFile::encodeName(file).constData(), OtherUser, OtherUser), 0);
    QCOMPARE(::chmod(QFile::encodeName(names).constData(), mode_t(mode)), 0);
    if (targetMode)
        QCOMPARE(::chmod(QFile::encodeName(targets).constData(), mode_t(targetMode)), 0);
    struct stat before {};
    QCOMPARE(::lstat(entry.constData(), &before), 0);

    const QByteArray lines = "a new row\r\n";
    const Status s =
        append ? disk::appendFile(path, "started,mode\r\n", lines) : disk::writeFile(path, lines);

    QCOMPARE(s.ok(), written);
    QCOMPARE(Contents(file), written ? (append ? old + lines : lines) : old);
    if (!written)
        QVERIFY2(s.error().contains(work.path()), qPrintable(s.error()));
    // The name itself keeps what stood there: a save writes through a link, never over it.
    struct stat after {};
    QCOMPARE(::lstat(entry.constData(), &after), 0);
    QCOMPARE(S_ISLNK(after.st_mode), at != At::File);
    if (at != At::File || !written || append)
        QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(Entries(names), QStringList{QFileInfo(path).fileName()});
}

QTEST_GUILESS_MAIN(TestSharedFolders)
#include "tst_shared_folders_posix.moc"
