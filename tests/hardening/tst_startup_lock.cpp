// Whatever a crash, a power cut or another user left at "Sorobina.lock": a start shows the title
// screen, or the box that says why the lock cannot be used and then, on Ignore, the title
// screen; it never hangs, never ends without a word, and leaves what is there as it was.

#include "bad_file.h"
#include "host/scripted_host.h"
#include "host/single_copy.h"
#include "model/game_state.h"
#include "screens/entrance/entrance.h"
#include "screens/entrance/one_copy.h"
#include "support/test_files.h"
#include "support/test_game.h"

#include <QApplication>
#include <QDir>
#include <QSysInfo>
#include <QTest>
#include <memory>

using namespace sorobina;
using namespace sorobina::hardening;
using namespace sorobina::testing;

// Starts the game with something odd already standing at the lock's path, using the real one-copy
// guard behind an otherwise scripted host. Each row of start_data says what to place there, who
// owns it, which reason the box should give and how the player answers. start places it, claims
// the folder and, if that lets the start go on, loads the title screen. It then checks either a
// silent start that holds the folder or two identical boxes, and in both cases that the lock and
// the player's file are unchanged.
Q_DECLARE_METATYPE(Shape)
Q_DECLARE_METATYPE(MessageAnswer)

namespace {

// The scripted host with the real lock: a later start beside it is not answered, as nothing
// runs the first copy's event loop meanwhile.
class LockingHost : public ScriptedHost {
public:
    LockingHost(const QString& app, const QString& run) : copy(app, run) {}

    FolderClaim claimFolder(QString& why) override {
        journal << QStringLiteral("claim folder");
        return copy.claim(std::chrono::milliseconds(0), why);
    }

    // Belongs to the host, so the claim outlives the screen and still stands when start() tries a
    // second copy.
    SingleCopy copy;
};

} // namespace

class TestStartupLock : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void start_data();
    void start();

private:
    std::unique_ptr<WorkFolder> dir_;
};

void TestStartupLock::init() {
    dir_ = std::make_unique<WorkFolder>(QStringList{"app", "run"}, "app");
    QVERIFY(dir_->isValid());
    // Owner-only access, 0700 in POSIX terms, as this is the private folder given to SingleCopy.
    QVERIFY(QFile::setPermissions(dir_->filePath("run"), QFileDevice::ReadOwner |
                                                             QFileDevice::WriteOwner |
                                                             QFileDevice::ExeOwner));
}

void TestStartupLock::cleanup() {
    dir_.reset();
}

void TestStartupLock::start_data() {
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("foreign");
    QTest::addColumn<QString>("why"); // the reason the box gives, "" for the system's own; null:
                                      // no box
    QTest::addColumn<MessageAnswer>("answer");

    QByteArray junk(4096, '\0');
    // 7919 is odd, so each run of 256 bytes holds every value from 0 to 255 once, starting with
    // 13; the 4096 bytes hold each value 16 times, NUL and line breaks included.
    for (qsizetype i = 0; i < junk.size(); ++i)
        junk[i] = static_cast<char>((i * 7919 + 13) % 256);
    // A lock file as an earlier version left it, naming a process that runs: this one.
    const QByteArray live = QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                            QCoreApplication::applicationName().toUtf8() + '\n' +
                            QSysInfo::machineHostName().toUtf8() + '\n' +
                            QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() + '\n';
    // A null string, unlike the empty one in the folder rows: start() tells the two apart with
    // isNull(), so "" still expects a box.
    const QString noBox;
    // Where the lock refuses links, the link rows expect a box with this reason; elsewhere they
    // expect a plain start.
    const QString link = LockRefusesLinks() ? QStringLiteral("Link at a file name") : noBox;
    QTest::newRow("empty") << Shape::Bytes << QByteArray() << QString() << false << noBox
                           << MessageAnswer::Ignore;
    QTest::newRow("junk") << Shape::Bytes << junk << QString() << false << noBox
                          << MessageAnswer::Ignore;
    QTest::newRow("a live process's id")
        << Shape::Bytes << live << QString() << false << noBox << MessageAnswer::Ignore;
    QTest::newRow("a FIFO") << Shape::Fifo << QByteArray() << QString() << false
                            << "Not a regular file" << MessageAnswer::Ignore;
    QTest::newRow("a folder") << Shape::Folder << QByteArray() << QString() << false << ""
                              << MessageAnswer::Ignore;
    QTest::newRow("a folder, then Abort")
        << Shape::Folder << QByteArray() << QString() << false << "" << MessageAnswer::Abort;
    // Reading /dev/zero never reaches an end, so a start that read the link's target to its end
    // would not return.
    QTest::newRow("a link to /dev/zero")
        << Shape::Link << QByteArray() << "/dev/zero" << false << link << MessageAnswer::Ignore;
    QTest::newRow("a link to a file of the player's")
        << Shape::Link << QByteArray() << "{work}/kept" << false << link << MessageAnswer::Ignore;
    QTest::newRow("another user's") << Shape::Bytes << QByteArray() << QString() << true
                                    << "File of another user" << MessageAnswer::Ignore;
}

void TestStartupLock::start() {
    QFETCH(Shape, shape);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, link);
    QFETCH(bool, foreign);
    QFETCH(QString, why);
    QFETCH(MessageAnswer, answer);
    if (const QString cannot = CannotPlace(shape); !cannot.isNull())
        QSKIP(qPrintable(cannot));
    if (link == "/dev/zero" && !QFileInfo::exists(link))
        QSKIP("No /dev/zero here");
    const QString app = dir_->filePath("app");
    const QString lock = SingleCopy::lockPath(app);
    QVERIFY(Put(dir_->filePath("kept"), "the player's"));
    QVERIFY(Place(lock, shape, bytes, link.replace("{work}", dir_->path())));
    if (foreign) {
        if (const QString cannot = CannotGiveToAnotherUser(); !cannot.isNull())
            QSKIP(qPrintable(cannot));
        QVERIFY(GiveToAnotherUser(app, lock));
    }
    const QString before = Snapshot(lock);
    const QString kept = Snapshot(dir_->filePath("kept"));
    const qsizetype windows = QApplication::topLevelWidgets().size();

    LockingHost host(app, dir_->filePath("run"));
    host.appFolder = app;
    host.answers = {MessageAnswer::Retry, answer};
    GameState state;
    bool started = false;
    bool shown = false;
    {
        Entrance entrance(host, state);
        QVERIFY2(RunsFree(
                     [&] {
                         started = ClaimTheFolder(host);
                         if (started)
                             entrance.Load();
                     },
                     {lock}),
                 "The start blocked");
        shown = entrance.isVisible();
    }

    if (why.isNull()) {
        QVERIFY(host.messages.empty());
        QVERIFY(host.answers.size() == 2);
        QVERIFY(started && shown);
        // This start holds the folder now.
        SingleCopy later(app, dir_->filePath("run"));
        QString reason;
        QCOMPARE(later.claim(std::chrono::milliseconds(0), reason), FolderClaim::NotAnswered);
    } else {
        // The box as the records boxes are made, asked again on Retry.
        QCOMPARE(host.messages.size(), std::size_t{2});
        for (const ScriptedHost::ShownMessage& box : host.messages) {
            QCOMPARE(box.icon, MessageIcon::Error);
            QCOMPARE(box.buttons, MessageButtons::AbortRetryIgnore);
            const QStringList lines = box.text.split('\r');
            QCOMPARE(lines.size(), 6);
            QCOMPARE(lines[0], "二重起動を防ぐためのファイルを使うことができませんでした。");
            QVERIFY2(lines[1].startsWith(why) &&
                         lines[1].endsWith(": " + QDir::toNativeSeparators(lock)),
                     qPrintable(lines[1]));
            QCOMPARE(lines[2], QString());
            QCOMPARE(lines[3], "[中止]－プログラムの起動を中止する");
            QCOMPARE(lines[4], "[再試行]－再度ファイルを確かめる");
            QCOMPARE(lines[5], "[無視]－今回は二重起動を防がずに起動する");
        }
        QCOMPARE(started, answer == MessageAnswer::Ignore);
        QCOMPARE(shown, started);
    }
    if (started)
        QVERIFY(state.records == BuiltIn());
    // A lock taken tells later starts where this copy listened; one refused stays as it was.
    if (why.isNull())
        QVERIFY(Contents(lock).endsWith(
            QFile::encodeName(SingleCopy::serverName(app, dir_->filePath("run"))) + '\n'));
    else
        QCOMPARE(Snapshot(lock), before);
    QCOMPARE(Snapshot(dir_->filePath("kept")), kept);
    QCOMPARE(QApplication::topLevelWidgets().size(), windows);
}

QTEST_MAIN(TestStartupLock)
#include "tst_startup_lock.moc"
