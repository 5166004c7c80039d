// The host closing the program (a signal, the end of the session): the title window's close
// request, with no one there to answer a box or fill in a screen.

#include "host/close_requests.h"
#include "host/scripted_host.h"
#include "model/game_state.h"
#include "model/records_file.h"
#include "screens/entrance/entrance.h"
#include "support/screen_case.h"
#include "support/test_files.h"
#include "support/test_game.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

using namespace sorobina;
using namespace sorobina::testing;

namespace {

// The game started in app with data as the per-user folder: the records read, the title screen
// up.
struct StartedGame {
    StartedGame(const QString& app, const QString& data) {
        host.appFolder = app;
        host.dataFolder = data;
        entrance.Load();
    }

    ScriptedHost host;
    GameState state;
    Entrance entrance{host, state};
};

} // namespace

class TestHostClose : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void savesWithoutAsking_data();
    void savesWithoutAsking();
    void writeFailureRetriedOnceThenGivenUp_data();
    void writeFailureRetriedOnceThenGivenUp();
    void unsavedRecordsKeptForTheNextStart_data();
    void unsavedRecordsKeptForTheNextStart();
    void whileTheNewRecordBoxIsUp();
    void beforeTheRecordsAreRead();
    void theApplicationsQuitIsACloseRequest_data();
    void theApplicationsQuitIsACloseRequest();
    void qtsOwnQuitIsNoCloseRequest();

private:
    RecordTable SavedTable() const;

    AppFolderCase folders_;
};

void TestHostClose::init() {
    folders_.init();
}

void TestHostClose::cleanup() {
    folders_.cleanup();
}

RecordTable TestHostClose::SavedTable() const {
    ScriptedHost reader;
    reader.appFolder = folders_.app();
    GameState state;
    LoadRecords(reader, state);
    return state.records;
}

void TestHostClose::savesWithoutAsking_data() {
    QTest::addColumn<bool>("battle");
    QTest::addColumn<int>("score"); // of the battle in progress
    QTest::newRow("title screen") << false << 0;
    QTest::newRow("battle without a record") << true << 0;
    QTest::newRow("battle with a new record") << true << 1000;
}

// A battle in progress ends as its close box ends it; a new record keeps the name that its
// name entry's close box keeps, and nothing waits for the player on the way out.
void TestHostClose::savesWithoutAsking() {
    QFETCH(bool, battle);
    QFETCH(int, score);
    ScriptedHost host;
    host.appFolder = folders_.app();
    GameState state;
    Entrance entrance(host, state);
    entrance.Load();
    if (battle) {
        entrance.ComsClick(0);
        state.battle.Score = score;
    }
    host.journal.clear();

    QVERIFY(Ends([&] { entrance.HostClose(); }));

    QVERIFY(host.messages.empty());
    QVERIFY(!entrance.battle().isVisible());
    RecordTable expected = BuiltIn();
    if (score > 0) {
        RecordEntry entry;
        entry.Score = score;
        entry.Name = {0, 0, 0, 0};
        entry.RangeIndex = state.settings.RangeIndex;
        InsertRecord(expected, GameMode::Normal, state.settings.NormalLevel, 1, entry);
        QVERIFY(host.journal.contains("unseen message"));
        QVERIFY(host.journal.contains("unseen modal NewRec"));
        QVERIFY(host.journal.contains("unseen modal Records"));
    }
    QVERIFY(state.records == expected);
    QVERIFY(SavedTable() == expected);
    QCOMPARE(host.journal.last(), "end");
    QCOMPARE(Entries(folders_.app()), QStringList{"Sorobina.dat"});
}

void TestHostClose::writeFailureRetriedOnceThenGivenUp_data() {
    QTest::addColumn<int>("failures");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("again"); // a second request comes after the end
    QTest::newRow("the retry works") << 1 << true << false;
    QTest::newRow("the retry fails too") << 2 << false << false;
    QTest::newRow("a second request does nothing more") << 2 << false << true;
}

void TestHostClose::writeFailureRetriedOnceThenGivenUp() {
    QFETCH(int, failures);
    QFETCH(bool, saved);
    QFETCH(bool, again);
    ScriptedHost host;
    host.appFolder = folders_.app();
    GameState state;
    Entrance entrance(host, state);
    entrance.Load();
    state.records.at(GameMode::Contest, 2, 3).Score = 77;
    for (int i = 0; i < failures; ++i)
        host.failNext(ScriptedHost::Op::CopyFile, "Text file busy");
    host.journal.clear();

    QVERIFY(Ends([&] { entrance.HostClose(); }));

    QVERIFY(host.messages.empty());
    QCOMPARE(host.journal.count("unseen message"), failures);
    QCOMPARE(host.journal.filter("copy ").size(), saved ? failures + 1 : failures);
    if (saved)
        QVERIFY(SavedTable() == state.records);
    else
        QVERIFY(!QFileInfo::exists(folders_.app() + "/Sorobina.dat"));

    if (again) {
        const QStringList journal = host.journal;
        QVERIFY(!Ends([&] { entrance.HostClose(); }));
        QCOMPARE(host.journal, journal);
    }
}

void TestHostClose::unsavedRecordsKeptForTheNextStart_data() {
    QTest::addColumn<bool>("byHost"); // the host closes the game, or the player answers 無視
    QTest::newRow("the host's close") << true;
    QTest::newRow("無視 at 終了") << false;
}

// A close by the host whose save fails (a logout, with a records file the game may not write)
// keeps the play's records in the per-user folder; the next start for that folder takes them
// and says so, and its first save that works removes them. The player who answers 無視 at 終了
// chose to lose them.
void TestHostClose::unsavedRecordsKeptForTheNextStart() {
    QFETCH(bool, byHost);
    const QString data = folders_.work() + "/data";
    const QString kept = data + "/Sorobina-unsaved.dat";
    QVERIFY(QDir().mkpath(data));
    RecordTable played;
    {
        StartedGame game(folders_.app(), data);
        game.state.records.at(GameMode::Contest, 2, 3).Score = 77;
        played = game.state.records;
        for (int i = 0; i < 2; ++i)
            game.host.failNext(ScriptedHost::Op::CopyFile, "Permission denied");
        game.host.answers = {MessageAnswer::Retry, MessageAnswer::Ignore};
        QVERIFY(Ends([&] {
            if (byHost)
                game.entrance.HostClose();
            else
                game.entrance.ComsClick(6);
        }));
    }
    QVERIFY(!QFileInfo::exists(folders_.app() + "/Sorobina.dat"));
    if (!byHost) {
        QCOMPARE(Entries(data), QStringList());
        return;
    }
    QCOMPARE(Entries(data), QStringList{"Sorobina-unsaved.dat"});
    // The image, then the folder it belongs to; the next start reads the image back.
    QCOMPARE(Contents(kept).mid(1620), folders_.app().toUtf8() + "\r\n");

    // Another folder's start leaves them be.
    {
        ScriptedHost other;
        other.appFolder = folders_.work();
        other.dataFolder = data;
        GameState state;
        LoadRecords(other, state);
        RecoverUnsavedRecords(other, state);
        QVERIFY(other.messages.empty());
        QVERIFY(state.records == BuiltIn());
    }

    StartedGame game(folders_.app(), data);
    QVERIFY(game.state.records == played);
    QCOMPARE(game.host.messages.size(), std::size_t{1});
    QCOMPARE(game.host.messages[0].icon, MessageIcon::None);
    QCOMPARE(game.host.messages[0].buttons, MessageButtons::Ok);
    QCOMPARE(game.host.messages[0].text,
             "前回の終了で書き込めなかった記録を読み込みました。\r（" +
                 QFileInfo(kept).lastModified().toString("yyyy/MM/dd HH:mm:ss") + " の終了時）");
    QVERIFY(game.entrance.isVisible());
    QVERIFY(Ends([&] { game.entrance.ComsClick(6); }));
    QVERIFY(SavedTable() == played);
    QCOMPARE(Entries(data), QStringList());
}

// The request comes while the game waits on a box: the box goes, the battle's end runs on
// unattended, and the title screen's close follows from the event loop.
void TestHostClose::whileTheNewRecordBoxIsUp() {
    ScriptedHost host;
    host.appFolder = folders_.app();
    GameState state;
    state.NewName.assign("AB C");
    Entrance entrance(host, state);
    entrance.Load();
    entrance.ComsClick(0);
    state.battle.Score = 1000;
    auto* timer = entrance.findChild<QTimer*>("HostCloseTimer");
    QVERIFY(timer);
    bool deferred = false;
    host.whileShown = [&](const ScriptedHost::ShownMessage&) {
        entrance.HostClose();
        deferred = !host.ended;
    };

    entrance.battle().CloseRequest();

    QVERIFY(deferred);
    QCOMPARE(host.messages.size(), 1u);
    QCOMPARE(host.messages[0].text, QStringLiteral("新記録達成！1位"));
    QVERIFY(host.journal.contains("unseen modal NewRec"));
    QVERIFY(timer->isActive());
    timer->stop();
    QVERIFY(Ends([&] { entrance.FinishHostClose(); }));
    QCOMPARE(host.messages.size(), 1u);
    const RecordTable saved = SavedTable();
    const RecordEntry& first = saved.at(GameMode::Normal, state.settings.NormalLevel, 1);
    QCOMPARE(first.Score, 1000);
    QVERIFY((first.Name == std::array<std::uint8_t, 4>{'A', 'B', ' ', 'C'}));
}

// The records file is unreadable and its box is up: nothing has been read that could be saved,
// and writing would put made-up records over the file.
void TestHostClose::beforeTheRecordsAreRead() {
    QByteArray corrupt(1620, '\0');
    corrupt[0] = char(0x80);
    QVERIFY(Put(folders_.app() + "/Sorobina.dat", corrupt));
    ScriptedHost host;
    host.appFolder = folders_.app();
    GameState state;
    Entrance entrance(host, state);
    host.whileShown = [&](const ScriptedHost::ShownMessage&) { entrance.HostClose(); };

    QVERIFY(Ends([&] { entrance.Load(); }));

    QCOMPARE(host.messages.size(), 1u);
    QVERIFY(host.journal.filter("write").isEmpty());
    QVERIFY(!entrance.isVisible());
    QCOMPARE(Contents(folders_.app() + "/Sorobina.dat"), corrupt);
    QCOMPARE(Entries(folders_.app()), QStringList{"Sorobina.dat"});
}

void TestHostClose::theApplicationsQuitIsACloseRequest_data() {
    QTest::addColumn<int>("quits");
    QTest::newRow("once") << 1;
    QTest::newRow("twice") << 2;
}

// The session's end (the session manager's die, the end of the Windows session) reaches the
// program as the application's quit: it saves once, and Qt neither closes the windows nor
// leaves the event loop on its own.
void TestHostClose::theApplicationsQuitIsACloseRequest() {
    QFETCH(int, quits);
    ScriptedHost host;
    host.appFolder = folders_.app();
    GameState state;
    Entrance entrance(host, state);
    entrance.Load();
    state.records.at(GameMode::Survival, 1, 2).Score = 55;
    host.journal.clear();
    HostCloseRequests requests;
    int asked = 0;
    int ended = 0;
    QStringList journalAtEnd;
    connect(&requests, &HostCloseRequests::requested, &entrance, [&] {
        ++asked;
        if (Ends([&] { entrance.HostClose(); })) {
            ++ended;
            journalAtEnd = host.journal;
        }
    });
    for (int i = 0; i < quits; ++i)
        QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(7); });

    QCOMPARE(QCoreApplication::exec(), 7);

    QCOMPARE(asked, quits);
    QCOMPARE(ended, 1);
    QCOMPARE(host.journal, journalAtEnd);
    QVERIFY(host.messages.empty());
    QVERIFY(SavedTable() == state.records);
    QVERIFY(entrance.isVisible());
}

// Qt posts a Quit of its own when the last window has closed; that one stays Qt's.
void TestHostClose::qtsOwnQuitIsNoCloseRequest() {
    QVERIFY(QGuiApplication::quitOnLastWindowClosed());
    HostCloseRequests requests;
    int asked = 0;
    connect(&requests, &HostCloseRequests::requested, &requests, [&asked] {
        ++asked;
        QCoreApplication::exit(7);
    });
    QWidget window;
    window.show();
    QTimer::singleShot(0, &window, [&window] { window.close(); });

    QCOMPARE(QCoreApplication::exec(), 0);

    QCOMPARE(asked, 0);
}

QTEST_MAIN(TestHostClose)
#include "tst_host_close.moc"
