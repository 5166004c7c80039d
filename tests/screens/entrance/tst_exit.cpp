// The title screen's way out (Exit and the close box, through the records save), the records
// read at start-up, and its help button.

#include "host/scripted_host.h"
#include "model/game_state.h"
#include "model/records_file.h"
#include "screens/entrance/entrance.h"
#include "screens/setup/setup.h"
#include "support/screen_case.h"
#include "support/test_files.h"
#include "support/test_game.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

using namespace sorobina;
using namespace sorobina::testing;

namespace {

// A close request as the window system sends it, handed straight to the handler so that the
// end of the program does not unwind through Qt's event dispatch.
struct CloseRequest : Entrance {
    static void deliver(Entrance& entrance) {
        QCloseEvent event;
        (entrance.*(&CloseRequest::closeEvent))(&event);
    }
};

} // namespace

Q_DECLARE_METATYPE(MessageAnswer)

class TestExit : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void exitSavesAndEnds_data();
    void exitSavesAndEnds();
    void abortKeepsTheTitleScreen_data();
    void abortKeepsTheTitleScreen();
    void corruptRecordsAtStartUp_data();
    void corruptRecordsAtStartUp();

    void helpStartsInTheApplicationFolder();
    void helpCannotStart_data();
    void helpCannotStart();
    void helpWarningWaitsForTheTitleScreenOrItsSettings_data();
    void helpWarningWaitsForTheTitleScreenOrItsSettings();

private:
    AppFolderCase folders_;
};

void TestExit::init() {
    folders_.init();
}

void TestExit::cleanup() {
    folders_.cleanup();
}

void TestExit::exitSavesAndEnds_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Coms(6)") << false;
    QTest::newRow("close request") << true;
}

// Started with no files at all, leaving writes exactly the built-in records.
void TestExit::exitSavesAndEnds() {
    QFETCH(bool, closeBox);
    ScriptedHost host;
    host.appFolder = folders_.app();
    GameState state;
    Entrance entrance(host, state);
    entrance.Load();
    host.journal.clear();

    QVERIFY(Ends([&] { closeBox ? CloseRequest::deliver(entrance) : entrance.ComsClick(6); }));

    QVERIFY(host.messages.empty());
    QCOMPARE(host.journal, (QStringList{"cd " + folders_.app(), "write Sorobina.bak",
                                        "copy Sorobina.bak -> " + folders_.app() + "/Sorobina.dat",
                                        "remove Sorobina.bak", "cd " + folders_.app(), "end"}));
    QCOMPARE(Entries(folders_.app()), QStringList{"Sorobina.dat"});
    QCOMPARE(Contents(folders_.app() + "/Sorobina.dat").size(), 1620);
    ScriptedHost reader;
    GameState readBack;
    LoadRecords(reader, readBack);
    QVERIFY(reader.messages.empty());
    QVERIFY(readBack.records == BuiltIn());
}

void TestExit::abortKeepsTheTitleScreen_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("button 終了") << false;
    QTest::newRow("close box") << true;
}

void TestExit::abortKeepsTheTitleScreen() {
    QFETCH(bool, closeBox);
    ScriptedHost host;
    host.appFolder = folders_.app();
    GameState state;
    Entrance entrance(host, state);
    entrance.Load();
    host.failNext(ScriptedHost::Op::CopyFile, "Text file busy");
    host.answers = {MessageAnswer::Abort};

    if (closeBox)
        QVERIFY(!entrance.close());
    else
        entrance.Coms[6]->click();

    QVERIFY(!host.ended);
    QCOMPARE(host.messages.size(), 1u);
    QVERIFY(host.messages[0].text.startsWith(
        "記録を書き込むことができませんでした。\rText file busy\r"));
    QVERIFY(entrance.isVisible());
    QVERIFY(state.records == BuiltIn());
    QVERIFY(!QFileInfo::exists(folders_.app() + "/Sorobina.dat"));
}

void TestExit::corruptRecordsAtStartUp_data() {
    QTest::addColumn<MessageAnswer>("answer");
    QTest::newRow("Abort") << MessageAnswer::Abort;
    QTest::newRow("Ignore") << MessageAnswer::Ignore;
}

void TestExit::corruptRecordsAtStartUp() {
    QFETCH(MessageAnswer, answer);
    QByteArray corrupt(1620, '\0');
    corrupt[0] = char(0x80);
    QVERIFY(Put(folders_.app() + "/Sorobina.dat", corrupt));
    ScriptedHost host;
    host.appFolder = folders_.app();
    host.answers = {answer};
    GameState state;
    Entrance entrance(host, state);

    const bool ended = Ends([&] { entrance.Load(); });

    QCOMPARE(host.messages.size(), 1u);
    QCOMPARE(host.messages[0].text.split('\r').mid(0, 2),
             (QStringList{"記録を読み込むことができませんでした。", "Overflow"}));
    QCOMPARE(ended, answer == MessageAnswer::Abort);
    // Abort ends inside the message: the title screen was never shown.
    QCOMPARE(entrance.isVisible(), answer == MessageAnswer::Ignore);
    if (answer == MessageAnswer::Ignore)
        QVERIFY(state.records == BuiltIn());
    QCOMPARE(Entries(folders_.app()), QStringList{"Sorobina.dat"});
    QCOMPARE(Contents(folders_.app() + "/Sorobina.dat"), corrupt);
}

void TestExit::helpStartsInTheApplicationFolder() {
    ScriptedHost host;
    host.appFolder = folders_.app();
    QVERIFY(QDir::setCurrent(folders_.work()));
    GameState state;
    Entrance entrance(host, state);
    entrance.ComsClick(5);
    QCOMPARE(host.journal, (QStringList{"cd " + folders_.app(), "start Explorer Readme.htm"}));
    QCOMPARE(host.commandLines, QStringList{"Explorer Readme.htm"});
    QCOMPARE(host.currentDirectory(), folders_.app());
    QVERIFY(host.messages.empty());
}

void TestExit::helpCannotStart_data() {
    QTest::addColumn<QString>("folder"); // <app>: the test's application folder
    QTest::addColumn<bool>("enters");
    QTest::addColumn<bool>("starts");
    QTest::addColumn<bool>("failsLater"); // the opener started, then exited with an error
    QTest::newRow("start fails") << "<app>" << true << false << false;
    // The root as the host reports it: "/" on POSIX, the system drive's root on Windows.
    QTest::newRow("start fails at the root")
        << QDir::toNativeSeparators(QDir::rootPath()) << true << false << false;
    QTest::newRow("folder gone, start works") << "<app>/gone" << false << true << false;
    QTest::newRow("folder gone, start fails") << "<app>/gone" << false << false << false;
    QTest::newRow("opener fails after its start") << "<app>" << true << true << true;
}

void TestExit::helpCannotStart() {
    QFETCH(QString, folder);
    QFETCH(bool, enters);
    QFETCH(bool, starts);
    QFETCH(bool, failsLater);
    folder.replace("<app>", folders_.app());
    ScriptedHost host;
    host.appFolder = folder;
    if (!starts)
        host.failNext(ScriptedHost::Op::StartProgram, "No such file or directory");
    GameState state;
    Entrance entrance(host, state);
    entrance.show();
    entrance.ComsClick(5);

    QCOMPARE(host.journal.mid(0, 2), (QStringList{"cd " + folder, "start Explorer Readme.htm"}));
    QCOMPARE(host.currentDirectory(), enters ? folder : folders_.app());
    QCOMPARE(host.whenProgramsFail.size(), starts ? 1u : 0u);
    if (starts) {
        // The handler has returned without waiting for the opener.
        QVERIFY(host.messages.empty());
        if (!failsLater)
            return;
        host.whenProgramsFail.back()();
    }
    QCOMPARE(host.messages.size(), 1u);
    QCOMPARE(host.messages[0].text, "Internet Explorer が使用できません。\r\nヘルプは " + folder +
                                        "\r\nにある Readme.htm です。これをお読みになって下さい。");
    QCOMPARE(host.messages[0].icon, MessageIcon::Warning);
    QCOMPARE(host.messages[0].buttons, MessageButtons::Ok);
}

void TestExit::helpWarningWaitsForTheTitleScreenOrItsSettings_data() {
    QTest::addColumn<QString>("during"); // what is up when the opener fails
    QTest::addColumn<int>("seen");  // warnings by the time the failure has come; -1: not looked at
    QTest::addColumn<int>("under"); // boxes and screens open under the warning
    QTest::newRow("the title screen") << "title" << -1 << 0;
    QTest::newRow("a battle") << "battle" << 0 << 0;
    QTest::newRow("a box on the title screen") << "box" << 0 << 0;
    QTest::newRow("the settings dialog") << "settings" << 1 << 1;
    QTest::newRow("the settings dialog, help from the title screen")
        << "settings, help before" << 1 << 1;
    QTest::newRow("a box over the settings dialog") << "settings box" << 0 << 0;
}

// The opener fails at any moment after its start; its warning never comes over a battle or
// a box, but once the title screen, or the settings dialog over it, is up with nothing else
// over it, and only once. The settings dialog stays open under it.
void TestExit::helpWarningWaitsForTheTitleScreenOrItsSettings() {
    QFETCH(QString, during);
    QFETCH(int, seen);
    QFETCH(int, under);
    ScriptedHost host;
    host.appFolder = folders_.app();
    GameState state;
    Entrance entrance(host, state);
    entrance.Load();
    auto* timer = entrance.findChild<QTimer*>("HelpWarningTimer");
    QVERIFY(timer);
    const QString warning = "Internet Explorer が使用できません。";
    const auto warnings = [&] {
        return std::count_if(host.messages.begin(), host.messages.end(),
                             [&](const auto& m) { return m.text.startsWith(warning); });
    };
    const auto fail = [&host] {
        QCOMPARE(host.whenProgramsFail.size(), 1u);
        host.whenProgramsFail.back()();
    };
    qsizetype seenThen = -1;
    const auto failNow = [&] {
        fail();
        seenThen = warnings();
    };
    // What runs while the first other box is up; and what is open under each warning.
    std::function<void()> whileTheBoxIsUp;
    std::vector<int> openUnder;
    host.whileShown = [&](const ScriptedHost::ShownMessage& shown) {
        if (shown.text.startsWith(warning))
            openUnder.push_back(host.openModals() - 1);
        else if (whileTheBoxIsUp)
            std::exchange(whileTheBoxIsUp, {})();
    };

    if (during.startsWith("settings")) {
        if (during == "settings, help before")
            entrance.ComsClick(5);
        host.modalScreens.push_back([&](QWidget& screen) {
            auto& dialog = static_cast<Setup&>(screen);
            if (during == "settings") {
                dialog.HelpMe->click();
                failNow();
            } else if (during == "settings box") {
                dialog.HelpMe->click();
                whileTheBoxIsUp = failNow;
                QMimeData text;
                text.setText("not a file");
                dialog.Text1Drop(text);
            } else {
                failNow();
            }
            // Still open: it takes the player's choice.
            dialog.Option1[2]->click();
            dialog.OKs->click();
        });
        entrance.ComsClick(4);
        QCOMPARE(state.settings.NormalLevel, 3);
    } else {
        entrance.ComsClick(5);
        if (during == "title") {
            fail();
        } else if (during == "battle") {
            entrance.ComsClick(0);
            QVERIFY(entrance.battle().isVisible());
            failNow();
            entrance.battle().ComClick();
            QCOMPARE(warnings(), 0);
            entrance.battle().ComClick();
            QVERIFY(entrance.isVisible());
            QCOMPARE(warnings(), 0);
            QVERIFY(timer->isActive());
            timer->stop();
            entrance.ShowHelpWarning();
        } else {
            host.failNext(ScriptedHost::Op::CopyFile, "Text file busy");
            host.answers = {MessageAnswer::Abort};
            whileTheBoxIsUp = failNow;
            entrance.ComsClick(6);
        }
    }

    if (seen >= 0)
        QCOMPARE(seenThen, seen);
    QCOMPARE(warnings(), 1);
    QCOMPARE(openUnder, std::vector<int>{under});
    QVERIFY(host.messages.back().text.startsWith(warning));
    // Nothing is left waiting to come again.
    entrance.ShowHelpWarning();
    entrance.hide();
    entrance.show();
    entrance.ShowHelpWarning();
    QCOMPARE(warnings(), 1);
}

QTEST_MAIN(TestExit)
#include "tst_exit.moc"
