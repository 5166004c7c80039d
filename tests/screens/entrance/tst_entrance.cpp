/*
 * Checks the title screen's look, its start-up and its menu buttons against a scripted host, so
 * what the screen asks of the host can be read back from a journal. A test builds its own
 * ScriptedHost, GameState and Entrance, so only the work folder in dir_ comes from outside, made
 * new by init and dropped by cleanup. Tests of start-up and the menu set the host's appFolder
 * first and then call Load; those of size, icon, labels and fonts look at what the constructor
 * alone has made. Results are read from the GameState, the journal and the widgets.
 */
#include "host/fonts.h"
#include "host/scripted_host.h"
#include "model/game_state.h"
#include "screens/entrance/entrance.h"
#include "screens/look.h"
#include "support/screen_case.h"
#include "support/test_files.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <memory>

using namespace sorobina;
using namespace sorobina::testing;

namespace {

// The pixels of the label's text: those much darker than its yellow back colour.
int Ink(QLabel& label) {
    // The label is rendered off screen, so it need not be shown. RGB32 gives one pixel layout
    // whatever format the platform's pixmaps have. The yellow back colour (255, 255, 0) has a
    // qGray of 215 and black has 0, so the limit of 128 falls between them, and a half-covered
    // edge pixel counts only when it is nearer the text.
    const QImage picture = label.grab().toImage().convertToFormat(QImage::Format_RGB32);
    int ink = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            ink += qGray(picture.pixel(x, y)) < 128;
    }
    return ink;
}

} // namespace

class TestEntrance : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init and cleanup around each test function, and again around each row of a
    // data-driven one, so a file put by one row is not met by the next.
    void init();
    void cleanup();
    void loadWithNoFiles();
    void seedComesBeforeAnyFile();
    void loadReadsTheSettingsOverTheDefaults();
    void modeButtonsStartTheirMode_data();
    void modeButtonsStartTheirMode();
    void window();
    void windowIconIsTheIconPicture();
    void controls_data();
    void controls();
    void indexOutsideTheMenuDoesNothing_data();
    void indexOutsideTheMenuDoesNothing();
    void titleIsDrawnBold();

private:
    // Held by pointer so that init can replace the folder between rows while the test object
    // itself lives on.
    std::unique_ptr<WorkFolder> dir_;
};

void TestEntrance::init() {
    dir_ = std::make_unique<WorkFolder>();
    QVERIFY(dir_->isValid());
}

void TestEntrance::cleanup() {
    dir_.reset();
}

void TestEntrance::loadWithNoFiles() {
    ScriptedHost host;
    host.appFolder = dir_->path();
    GameState state;
    Entrance entrance(host, state);
    // Made before Load, because Load shows the window and the count has to be running by then.
    const MovesOnceShown moves(entrance);
    entrance.Load();
    QCOMPARE(state.battle.Phase, BattlePhase::Idle);
    QCOMPARE(state.settings.NormalLevel, 1);
    QCOMPARE(state.settings.SurvivalLevel, 2);
    QCOMPARE(state.settings.ContestLevel, 1);
    QCOMPARE(state.settings.RangeIndex, 1);
    // With no settings file the temporary folder falls back to the application folder.
    QCOMPARE(state.settings.TempFolder, dir_->path());
    QCOMPARE(state.viewer.UK, 0);
    QCOMPARE(state.viewer.UL, 1);
    QVERIFY(host.messages.empty());
    QVERIFY(entrance.isVisible());
    QVERIFY(!entrance.battle().isVisible());
    // Equal cache keys mean that both windows carry the same icon, not merely two that look alike.
    QCOMPARE(entrance.battle().windowIcon().cacheKey(), entrance.windowIcon().cacheKey());
    QVERIFY(!entrance.windowIcon().isNull());
    QVERIFY(QDir(dir_->path()).entryList(QDir::Files).isEmpty());
    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // Centres are whole pixels, so an odd or even size can round them apart; one pixel in total
    // over both axes is allowed.
    QVERIFY((entrance.frameGeometry().center() - centre).manhattanLength() <= 1);
    // Centred before it is shown, so that nothing reaches the shown screen until the player acts.
    QCoreApplication::processEvents();
    QCOMPARE(moves.moves, 0);
}

void TestEntrance::loadReadsTheSettingsOverTheDefaults() {
    // Only two of the settings are given, so the rest must keep their defaults: the normal level
    // goes from 1 to 3 and the range from 1 to 0, while survival stays 2 and contest 1.
    QVERIFY(Put(dir_->filePath("Sorobina.ini"), "normal=3\r\nrange=0\r\n"));
    ScriptedHost host;
    host.appFolder = dir_->path();
    GameState state;
    Entrance entrance(host, state);
    entrance.Load();
    QCOMPARE(state.settings.NormalLevel, 3);
    QCOMPARE(state.settings.SurvivalLevel, 2);
    QCOMPARE(state.settings.ContestLevel, 1);
    QCOMPARE(state.settings.RangeIndex, 0);
    QCOMPARE(state.settings.TempFolder, dir_->path());
}

void TestEntrance::modeButtonsStartTheirMode_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<GameMode>("mode");
    QTest::addColumn<QString>("heading");
    QTest::newRow("ノーマル") << 0 << GameMode::Normal << "ノーマルモード 1分";
    QTest::newRow("サバイバル") << 1 << GameMode::Survival << "サバイバルモード 20秒";
    QTest::newRow("コンテスト") << 2 << GameMode::Contest << "コンテストモード 20問";
}

void TestEntrance::modeButtonsStartTheirMode() {
    QFETCH(int, index);
    QFETCH(GameMode, mode);
    QFETCH(QString, heading);
    ScriptedHost host;
    host.appFolder = dir_->path();
    GameState state;
    // Starts from another number than the row's own (0 gives 1, 1 gives 2, 2 gives 0), so that a
    // click which left the mode alone would show.
    state.battle.Mode = static_cast<GameMode>((index + 1) % 3);
    Entrance entrance(host, state);
    entrance.Load();
    // A real press and release on the button, so its connection to the handler is tested as well
    // as the handler.
    QTest::mouseClick(entrance.Coms[static_cast<std::size_t>(index)], Qt::LeftButton);
    QCOMPARE(state.battle.Mode, mode);
    QCOMPARE(state.battle.Phase, BattlePhase::Three);
    QCOMPARE(entrance.battle().Label2->text(), heading);
    QVERIFY(entrance.battle().isVisible());
    QVERIFY(!entrance.isVisible());
}

void TestEntrance::seedComesBeforeAnyFile() {
    ScriptedHost host;
    host.appFolder = dir_->path();
    GameState state;
    Entrance entrance(host, state);
    entrance.Load();
    QVERIFY(!host.journal.isEmpty());
    // The journal keeps the order of the calls, so first place puts the seeding ahead of any file
    // access.
    QCOMPARE(host.journal.first(), QStringLiteral("seed"));
    QCOMPARE(host.journal.count(QStringLiteral("seed")), 1);
}

void TestEntrance::window() {
    ScriptedHost host;
    GameState state;
    Entrance entrance(host, state);
    QCOMPARE(entrance.windowTitle(), QStringLiteral("Sorobina For Windows"));
    QCOMPARE(entrance.size(), QSize(441, 393));
    // Equal minimum and maximum sizes are what keep the player from resizing the window.
    QCOMPARE(entrance.minimumSize(), entrance.maximumSize());
    QVERIFY(!(entrance.windowFlags() & Qt::WindowMinMaxButtonsHint));
    QCOMPARE(BackColor(entrance), QColor(192, 192, 255));
}

void TestEntrance::windowIconIsTheIconPicture() {
    ScriptedHost host;
    GameState state;
    Entrance entrance(host, state);
    // The picture as the PNG reader gives it, pixel for pixel (the test's own copy of it).
    const QImage picture(QStringLiteral(":/test/sorobina.png"));
    QVERIFY(!picture.isNull());
    const QImage shown = entrance.windowIcon().pixmap(picture.size()).toImage();
    // Sent through a pixmap as the icon's picture was, so both sides have had the same format
    // conversion and can be compared exactly.
    const QImage expected = QPixmap::fromImage(picture).toImage();
    QCOMPARE(shown.size(), picture.size());
    QCOMPARE(shown.format(), expected.format());
    QCOMPARE(shown, expected);
}

void TestEntrance::controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("face");
    QTest::addColumn<qreal>("points");

    const QString pg = QString::fromUtf16(PGothic);
    // The name serves twice: as the row's title and as the object name by which controls() finds
    // the widget.
    const auto row = [](const char* name, const char* text, QRect geometry, const QString& face,
                        qreal points) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(text) << geometry
                            << face << points;
    };
    // Label1 covers the pixel rows 8 to 72, so it shares its last one with Label2, which starts at
    // 72.
    row("Label1", "Sorobina", QRect(8, 8, 425, 65), QString::fromUtf16(PMincho), 48.0);
    row("Label2", "For Windows", QRect(8, 72, 425, 33), pg, 24.0);
    row("Label3", "時間内に答えられるだけ答えていきます。", QRect(224, 120, 209, 33), pg, 12.0);
    row("Label4", "１問何秒と時間が決められています。答えられなかった時点で終わりです。",
        QRect(224, 168, 209, 49), pg, 12.0);
    row("Label5", "問題数に対してかかった時間を計測します。", QRect(224, 232, 209, 33), pg, 12.0);
    row("Coms(0)", "ノーマル", QRect(8, 112, 209, 49), pg, 24.0);
    row("Coms(1)", "サバイバル", QRect(8, 168, 209, 49), pg, 24.0);
    row("Coms(2)", "コンテスト", QRect(8, 224, 209, 49), pg, 24.0);
    row("Coms(3)", "記録", QRect(8, 280, 209, 49), pg, 24.0);
    row("Coms(4)", "設定", QRect(224, 280, 209, 49), pg, 24.0);
    row("Coms(5)", "ヘルプ", QRect(8, 336, 209, 49), pg, 24.0);
    row("Coms(6)", "終了", QRect(224, 336, 209, 49), pg, 24.0);
}

void TestEntrance::controls() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QRect, geometry);
    QFETCH(QString, face);
    QFETCH(qreal, points);

    ScriptedHost host;
    GameState state;
    Entrance entrance(host, state);
    auto* widget = entrance.findChild<QWidget*>(name);
    QVERIFY(widget);
    // One of the two casts gives null; which one tells whether the text is read from a label or a
    // button.
    const auto* label = qobject_cast<QLabel*>(widget);
    const auto* button = qobject_cast<QPushButton*>(widget);
    QCOMPARE(label ? label->text() : button->text(), text);
    QCOMPARE(widget->geometry(), geometry);
    // The family is the one asked for, not the one found, so this holds on a machine without the
    // face.
    QCOMPARE(widget->font().family(), face);
    QCOMPARE(widget->font().pointSizeF(), points);
    if (name == "Label1") {
        QVERIFY(widget->font().bold() && widget->font().italic());
        QCOMPARE(BackColor(*widget), QColor(255, 255, 0));
    }
    if (name == "Label2") {
        QCOMPARE(BackColor(*widget), QColor(255, 255, 0));
        QCOMPARE(widget->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QCOMPARE(label->alignment(), Qt::AlignCenter);
    }
    // The small labels from the top, whatever the height of the face's lines.
    if (name == "Label3" || name == "Label4" || name == "Label5")
        QCOMPARE(label->alignment(), Qt::AlignLeft | Qt::AlignTop);
    // The digit is the sixth character: "Coms(3)" gives 3, and Coms[3] must be that very button.
    if (name.startsWith("Coms"))
        QCOMPARE(entrance.Coms[name.mid(5, 1).toInt()], button);
}

void TestEntrance::indexOutsideTheMenuDoesNothing_data() {
    QTest::addColumn<int>("index");
    // The menu runs from 0 to 6: the first two rows lie just outside it, and the last is the
    // largest value the handler's 16-bit index can hold.
    QTest::newRow("-1") << -1;
    QTest::newRow("7") << 7;
    QTest::newRow("32767") << 32767;
}

void TestEntrance::indexOutsideTheMenuDoesNothing() {
    QFETCH(int, index);
    ScriptedHost host;
    host.appFolder = dir_->path();
    GameState state;
    Entrance entrance(host, state);
    entrance.Load();
    // Taken after Load, so that only what the call below adds could make a difference.
    const QStringList journal = host.journal;
    entrance.ComsClick(static_cast<std::int16_t>(index));
    QCOMPARE(host.journal, journal);
    QVERIFY(entrance.isVisible());
    QVERIFY(!entrance.battle().isVisible());
    QCOMPARE(state.battle.Phase, BattlePhase::Idle);
}

// The face the title is drawn from has no bold of its own on Linux; a bold flag alone would
// draw the same pixels as none.
void TestEntrance::titleIsDrawnBold() {
    // Comes before the screen is built, so that the title's font is looked up with the
    // substitutions in place.
    InstallFontSubstitutions();
    ScriptedHost host;
    GameState state;
    Entrance entrance(host, state);
    QLabel& title = *entrance.Label1;
    const int bold = Ink(title);
    // A copy of the title's own font keeps its face, slant and size, so weight is the only
    // difference between the two counts.
    QFont regular = title.font();
    regular.setBold(false);
    title.setFont(regular);
    const int plain = Ink(title);
    // Bold must have at least 1.2 times the ink, in whole numbers: 1000 pixels regular need 1200
    // bold.
    QVERIFY2(bold * 10 >= plain * 12,
             qPrintable(QStringLiteral("%1 pixels of ink bold, %2 regular").arg(bold).arg(plain)));
}

QTEST_MAIN(TestEntrance)
#include "tst_entrance.moc"
