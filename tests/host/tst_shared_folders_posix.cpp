// The one rule for the files the game writes, appends to and reads back, on POSIX, with a
// second user: in a folder that others may write (group or others, sticky or not) only a file
// of the player's own is taken, and without the sticky bit no link is followed at all;
// elsewhere only a link of the player's own to a regular file of the player's own is followed,
// the folder of each step judged again. Whatever is refused stays as it was.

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

enum class Op { Save, Append, Read };

enum class At {
    File, // a regular file at the name
    Link, // a link at the name to a regular file in the target folder
    Chain // a link at the name to a link of the player's in the target folder, to a file in a
          // folder of the player's alone
};

} // namespace

Q_DECLARE_METATYPE(Op)
Q_DECLARE_METATYPE(At)

class TestSharedFolders : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void oneRule_data();
    void oneRule();
    void aDanglingLinkIsAHistoryThatCannotBeRead();
};

void TestSharedFolders::initTestCase() {
    if (::geteuid() != 0)
        QSKIP("Only root can give a file or a link to another user");
}

void TestSharedFolders::oneRule_data() {
    QTest::addColumn<Op>("op");        // a save's replacement, the history's append or read
    QTest::addColumn<int>("mode");     // of the folder that holds the name
    QTest::addColumn<At>("at");        // what stands at the name
    QTest::addColumn<bool>("foreign"); // the entry at the name is another user's
    QTest::addColumn<int>("targetMode");
    QTest::addColumn<bool>("foreignTarget"); // the file the link leads to is another user's
    QTest::addColumn<bool>("written");       // through the link, or into the file; or read

    for (const Op append : {Op::Save, Op::Append, Op::Read}) {
        const auto row = [append](const char* name) {
            const char* op = append == Op::Save     ? " (save)"
                             : append == Op::Append ? " (append)"
                                                    : " (read)";
            return &QTest::newRow(qPrintable(QString::fromLatin1(name) + op));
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
    QFETCH(Op, op);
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
    const QString path = names + (op == Op::Save ? QStringLiteral("/Sorobina.dat")
                                                 : QStringLiteral("/Sorobina-history.csv"));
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
    QByteArray read;
    const Status s = op == Op::Save     ? disk::writeFile(path, lines)
                     : op == Op::Append ? disk::appendFile(path, "started,mode\r\n", lines)
                                        : disk::readFileInPieces(path, [&](QByteArrayView piece) {
                                              read += piece.toByteArray();
                                          });

    QCOMPARE(s.ok(), written);
    QCOMPARE(read, op == Op::Read && written ? old : QByteArray());
    const QByteArray changed = op == Op::Save ? lines : op == Op::Append ? old + lines : old;
    QCOMPARE(Contents(file), written ? changed : old);
    if (!written)
        QVERIFY2(s.error().contains(work.path()), qPrintable(s.error()));
    // The name itself keeps what stood there: a save writes through a link, never over it.
    struct stat after {};
    QCOMPARE(::lstat(entry.constData(), &after), 0);
    QCOMPARE(S_ISLNK(after.st_mode), at != At::File);
    if (at != At::File || !written || op != Op::Save)
        QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(Entries(names), QStringList{QFileInfo(path).fileName()});
}

// A link of the player's own whose target is gone is no history yet: it is one that cannot be
// read, said with the link and where it leads.
void TestSharedFolders::aDanglingLinkIsAHistoryThatCannotBeRead() {
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString path = work.filePath("Sorobina-history.csv");
    QVERIFY(QFile::link(work.filePath("gone.csv"), path));
    bool handed = false;
    const Status s = disk::readFileInPieces(path, [&](QByteArrayView) { handed = true; });
    QVERIFY(!handed);
    QCOMPARE(s.error(), "No such file or directory: " + path + " -> " + work.filePath("gone.csv"));
}

QTEST_GUILESS_MAIN(TestSharedFolders)
#include "tst_shared_folders_posix.moc"
