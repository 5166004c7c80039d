// The title screen's way out (Exit and the close box, through the records save), the records
// read at start-up, and its help button.

#include "host/scripted_host.h"
#include "model/game_state.h"
#include "model/records_file.h"
#include "screens/entrance/entrance.h"
#include "screens/setup/setup.h"
#include "support/test_files.h"
#include "support/test_game.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <utility>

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
    void helpWarningWaitsForTheTitleScreen_data();
    void helpWarningWaitsForTheTitleScreen();

private:
    std::unique_ptr<WorkFolder> dir_;
    QString app_;
    qsizetype windows_ = 0;
};

void TestExit::init() {
    windows_ = QApplication::topLevelWidgets().size();
    dir_ = std::make_unique<WorkFolder>(QStringList{"app"}, "app");
    QVERIFY(dir_->isValid());
    app_ = dir_->filePath("app");
}

void TestExit::cleanup() {
    dir_.reset();
    QCOMPARE(QApplication::topLevelWidgets().size(), windows_);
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
    host.appFolder = app_;
    GameState state;
    Entrance entrance(host, state);
    entrance.Load();
    host.journal.clear();

    QVERIFY(Ends([&] { closeBox ? CloseRequest::deliver(entrance) : entrance.ComsClick(6); }));

    QVERIFY(host.messages.empty());
    QCOMPARE(host.journal, (QStringList{"cd " + app_, "write Sorobina.bak",
                                        "copy Sorobina.bak -> " + app_ + "/Sorobina.dat",
                                        "remove Sorobina.bak", "cd " + app_, "end"}));
    QCOMPARE(Entries(app_), QStringList{"Sorobina.dat"});
    QCOMPARE(Contents(app_ + "/Sorobina.dat").size(), 1620);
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
    host.appFolder = app_;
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
    QVERIFY(!QFileInfo::exists(app_ + "/Sorobina.dat"));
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
    QVERIFY(Put(app_ + "/Sorobina.dat", corrupt));
    ScriptedHost host;
    host.appFolder = app_;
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
    QCOMPARE(Entries(app_), QStringList{"Sorobina.dat"});
    QCOMPARE(Contents(app_ + "/Sorobina.dat"), corrupt);
}

void TestExit::helpStartsInTheApplicationFolder() {
    ScriptedHost host;
    host.appFolder = app_;
    QVERIFY(QDir::setCurrent(dir_->path()));
    GameState state;
    Entrance entrance(host, state);
    entrance.ComsClick(5);
    QCOMPARE(host.journal, (QStringList{"cd " + app_, "start Explorer Readme.htm"}));
    QCOMPARE(host.commandLines, QStringList{"Explorer Readme.htm"});
    QCOMPARE(host.currentDirectory(), app_);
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
    folder.replace("<app>", app_);
    ScriptedHost host;
    host.appFolder = folder;
    if (!starts)
        host.failNext(ScriptedHost::Op::StartProgram, "No such file or directory");
    GameState state;
    Entrance entrance(host, state);
    entrance.show();
    entrance.ComsClick(5);

    QCOMPARE(host.journal.mid(0, 2), (QStringList{"cd " + folder, "start Explorer Readme.htm"}));
    QCOMPARE(host.currentDirectory(), enters ? folder : app_);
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

void TestExit::helpWarningWaitsForTheTitleScreen_data() {
    QTest::addColumn<QString>("during"); // what is up when the opener fails
    QTest::newRow("the title screen") << "title";
    QTest::newRow("a battle") << "battle";
    QTest::newRow("a box on the title screen") << "box";
    QTest::newRow("the settings dialog") << "settings";
}

// The opener fails at any moment after its start; its warning never comes over a battle or
// another box, but once the title screen is up with nothing over it, and only once.
void TestExit::helpWarningWaitsForTheTitleScreen() {
    QFETCH(QString, during);
    ScriptedHost host;
    host.appFolder = app_;
    GameState state;
    Entrance entrance(host, state);
    entrance.Load();
    auto* timer = entrance.findChild<QTimer*>("HelpWarningTimer");
    QVERIFY(timer);
    const auto warnings = [&host] {
        return std::count_if(host.messages.begin(), host.messages.end(), [](const auto& m) {
            return m.text.startsWith("Internet Explorer が使用できません。");
        });
    };
    const auto fail = [&host] {
        QCOMPARE(host.whenProgramsFail.size(), 1u);
        host.whenProgramsFail.back()();
    };
    qsizetype seen = -1; // warnings by the time the failure has come and gone

    if (during == "settings") {
        host.modalScreens.push_back([&](QWidget& screen) {
            static_cast<Setup&>(screen).HelpMe->click();
            fail();
            seen = warnings();
        });
        entrance.ComsClick(4);
    } else {
        entrance.ComsClick(5);
        if (during == "title") {
            fail();
        } else if (during == "battle") {
            entrance.ComsClick(0);
            QVERIFY(entrance.battle().isVisible());
            fail();
            seen = warnings();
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
            bool failed = false;
            host.whileShown = [&](const ScriptedHost::ShownMessage&) {
                if (std::exchange(failed, true))
                    return;
                fail();
                seen = warnings();
            };
            entrance.ComsClick(6);
        }
    }

    if (during != "title")
        QCOMPARE(seen, 0);
    QCOMPARE(warnings(), 1);
    QVERIFY(host.messages.back().text.startsWith("Internet Explorer が使用できません。"));
    // Nothing is left waiting to come again.
    entrance.ShowHelpWarning();
    entrance.hide();
    entrance.show();
    entrance.ShowHelpWarning();
    QCOMPARE(warnings(), 1);
}

QTEST_MAIN(TestExit)
#include "tst_exit.moc"
