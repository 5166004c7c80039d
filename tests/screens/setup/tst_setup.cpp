/*
 * Checks the settings dialog from the outside: its look, what it shows for given settings, and
 * what OK, cancelling, dropping, Escape and Enter do. Most tests build settings with defaults(),
 * queue a driver on a ScriptedHost through open(), and click real controls while the dialog is up.
 * Afterwards they compare what must have changed or stayed: the GameState, Sorobina.ini in the
 * application folder, the host's messages and the result in finished_. The last test takes the way
 * through the title screen instead. Since open() resets the shared flags and init() makes new
 * folders, no test or data row builds on an earlier one.
 */
#include "host/disk.h"
#include "host/scripted_host.h"
#include "model/game_state.h"
#include "model/settings_file.h"
#include "screens/entrance/entrance.h"
#include "screens/look.h"
#include "screens/setup/setup.h"
#include "support/host_expectations.h"
#include "support/test_files.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QUrl>
#include <functional>
#include <memory>

using namespace sorobina;
using namespace sorobina::testing;

namespace {

// Must differ from QDialog::Rejected (0) and QDialog::Accepted (1), so that a dialog that is still
// open can be told from a cancelled one.
constexpr int NotFinished = -1;
// The message OK gives for a folder it refuses, compared word for word.
const QString BadFolder = QStringLiteral("テンポラリフォルダの指定が不正です。");
// The message for a drop whose first item is not a local file, compared word for word.
const QString NotAFile = QStringLiteral("ファイル以外はドロップできません！");

} // namespace

// Each test runs in a fresh folder: "work" is the current directory, "app" the application
// folder, "Temp Folder A" an existing folder. The dialog is driven through host.modalScreens.
class TestSetup : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void window();
    void controls_data();
    void controls();
    void opensWithDefaults();
    void opensFromSettings_data();
    void opensFromSettings();
    void levelOutOfRangeSelectsNothing_data();
    void levelOutOfRangeSelectsNothing();
    void checkBoxEnablesTheFolder();

    void okStoresEverything_data();
    void okStoresEverything();
    void okRejectsTheFolder_data();
    void okRejectsTheFolder();
    void okTestsTheFolderAsTheReaderDoes_data();
    void okTestsTheFolderAsTheReaderDoes();
    void okWithTheBoxTickedIgnoresTheText();
    void okWhenTheFileCannotBeWritten();
    void cancelChangesNothing_data();
    void cancelChangesNothing();

    void dropOfFilesTakesTheFirst();
    void dropOfOtherData_data();
    void dropOfOtherData();
    void dropReachesTheTextBoxAsACopy_data();
    void dropReachesTheTextBoxAsACopy();

    void escapeAsksForHelpAndStays();
    void enterPressesOnlyAFocusedButton_data();
    void enterPressesOnlyAFocusedButton();

    void titleScreenOpensTheDialog();

private:
    QString path(const QString& name) const { return root_->filePath(name); }
    // Replaces the marks {app}, {APP}, {dir}, {work} and {default} in a data row. Rows need them
    // because the test folder is new for each run and its path is not known in advance.
    QString expand(QString text) const;
    // Opens the dialog from state and runs drive on it while it is shown.
    void open(ScriptedHost& host, GameState& state, const std::function<void(Setup&)>& drive);
    GameState defaults() const;

    // Owns the folders of the running test; init() makes them and cleanup() removes them.
    std::unique_ptr<WorkFolder> root_;
    // Number of top-level widgets before the test, which cleanup() expects to find again.
    qsizetype windows_ = 0;
    // Set once the queued driver has met a Setup dialog. Without it, a dialog that failed to open
    // would skip all the checks inside the driver and the test would still pass.
    bool driven_ = false;
    // The result of the dialog's finished signal, or NotFinished while it has sent none. Drivers
    // read it right after a click to see whether the dialog closed.
    int finished_ = NotFinished;
};

// Runs before each test and each data row. The windows are counted first, so anything the test
// itself creates is left out of the count.
void TestSetup::init() {
    windows_ = QApplication::topLevelWidgets().size();
    root_ = std::make_unique<WorkFolder>(QStringList{"work", "app", "Temp Folder A"}, "work");
    QVERIFY(root_->isValid());
}

// The folder is dropped before the comparison because a failing QCOMPARE returns at once and would
// skip whatever follows it.
void TestSetup::cleanup() {
    root_.reset();
    // A dialog or title screen that outlives its test shows up here as a larger count.
    QCOMPARE(QApplication::topLevelWidgets().size(), windows_);
}

// Text without marks comes back unchanged, so plain entries such as "temp=<<" can pass through
// too.
QString TestSetup::expand(QString text) const {
    text.replace("{app}", path("app"));
    // QString::replace is case-sensitive by default, so {app} and {APP} stay apart. init() makes
    // only "app"; this path differs from it in capitals alone.
    text.replace("{APP}", path("APP"));
    text.replace("{dir}", path("Temp Folder A"));
    text.replace("{work}", path("work"));
    // Taken from a fresh ScriptedHost, so it equals the test's own host as long as the test leaves
    // defaultTemp alone.
    text.replace("{default}", ScriptedHost().defaultTemp);
    return text;
}

// The driver is queued before the dialog is asked for, and the host runs it when the modal screen
// comes up. Capturing drive by reference is fine because the dialog is over before this function
// returns. May be called twice in a test, as the flags start afresh each time.
void TestSetup::open(ScriptedHost& host, GameState& state,
                     const std::function<void(Setup&)>& drive) {
    driven_ = false;
    finished_ = NotFinished;
    host.modalScreens.push_back([this, &drive](QWidget& screen) {
        auto* dialog = qobject_cast<Setup*>(&screen);
        // A failed check in a driver leaves just that lambda. The test is marked as failed, but
        // the code after open() still runs.
        QVERIFY(dialog);
        driven_ = true;
        // Connected before drive runs, so a click on OK or ｷｬﾝｾﾙ inside it is recorded at once.
        connect(dialog, &QDialog::finished, this, [this](int result) { finished_ = result; });
        drive(*dialog);
    });
    ShowSettingsDialog(host, state, nullptr);
    QVERIFY(driven_);
}

// The application folder is also the temporary folder here, so a dialog opened from these settings
// has Check1 ticked and Text1 empty. The levels are 1, 2 and 1 and the range index is 1.
GameState TestSetup::defaults() const {
    GameState state;
    SetDefaultSettings(state.settings, path("app"));
    return state;
}

void TestSetup::window() {
    ScriptedHost host;
    host.appFolder = path("app");
    GameState state = defaults();
    open(host, state, [](Setup& dialog) {
        QCOMPARE(dialog.objectName(), QStringLiteral("Setup"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Sorobina 設定"));
        QCOMPARE(dialog.size(), QSize(465, 401));
        // Equal limits mean the user cannot resize the window.
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QVERIFY(!(dialog.windowFlags() & Qt::WindowMinMaxButtonsHint));
        QVERIFY(dialog.windowFlags() & Qt::WindowCloseButtonHint);
        QCOMPARE(dialog.font().family(), QString::fromUtf16(SystemFace));
        QCOMPARE(dialog.font().pointSizeF(), 13.5);
        QCOMPARE(dialog.Combo1->font().family(), QString::fromUtf16(FixedSys));
        QCOMPARE(dialog.Combo1->font().pointSizeF(), 13.5);
        // Push buttons in a QDialog are autoDefault unless told otherwise, and Enter would then
        // press one from any field. enterPressesOnlyAFocusedButton() checks the resulting
        // behaviour.
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            QVERIFY2(!button->autoDefault() && !button->isDefault(), qPrintable(button->text()));
        const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
        // One pixel of slack, because QRect::center() rounds to whole pixels. A difference of 1 in
        // both directions gives a length of 2 and fails.
        QVERIFY((dialog.frameGeometry().center() - centre).manhattanLength() <= 1);
    });
    // The whole journal is compared, so opening the dialog may leave no entry but this one.
    QCOMPARE(host.journal, QStringList{QStringLiteral("modal Setup")});
}

// One row for each control, with positions relative to the parent. Option1(1) at (80, 48) in
// Frame1 at (8, 16) thus lies at (88, 64) in the dialog.
void TestSetup::controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("geometry"); // an empty size: sized to its text

    // The object name doubles as the row name, so a failure names the control at fault.
    const auto row = [](const char* name, const char* parent, const QString& text, QRect geometry) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent) << text
                            << geometry;
    };
    row("Frame1", "Setup", "ノーマル", QRect(8, 16, 217, 81));
    row("Label1", "Frame1", "制限時間", QRect(8, 24, 0, 0));
    row("Option1(0)", "Frame1", "１分", QRect(8, 48, 57, 18));
    row("Option1(1)", "Frame1", "２分", QRect(80, 48, 57, 18));
    row("Option1(2)", "Frame1", "３分", QRect(152, 48, 57, 18));
    row("Frame2", "Setup", "サバイバル", QRect(8, 104, 217, 81));
    row("Label2", "Frame2", "１問あたりの制限時間", QRect(8, 24, 0, 0));
    row("Option2(0)", "Frame2", "10秒", QRect(8, 48, 57, 18));
    row("Option2(1)", "Frame2", "20秒", QRect(80, 48, 57, 18));
    row("Option2(2)", "Frame2", "30秒", QRect(152, 48, 57, 18));
    row("Frame3", "Setup", "コンテスト", QRect(8, 192, 217, 81));
    row("Label3", "Frame3", "回答数", QRect(8, 24, 0, 0));
    row("Option3(0)", "Frame3", "20問", QRect(8, 48, 57, 18));
    row("Option3(1)", "Frame3", "40問", QRect(80, 48, 57, 18));
    row("Option3(2)", "Frame3", "60問", QRect(152, 48, 57, 18));
    row("Label4", "Setup", "数値の出現範囲", QRect(16, 288, 0, 0));
    row("Combo1", "Setup", "  1...9", QRect(16, 312, 201, 26));
    row("Label5", "Setup", "テンポラリフォルダ", QRect(240, 16, 0, 0));
    row("Check1", "Setup", "Sorobina.exeと同じ場所", QRect(240, 32, 217, 25));
    row("Text1", "Setup", "", QRect(240, 64, 145, 27));
    row("DefaultTemp", "Setup", "既定値", QRect(392, 64, 65, 25));
    // The width is fixed but the height is 0, so the height is not compared with a number. The
    // wrapped text must still fit, which controls() works out from the width.
    row("Label6", "Setup",
        "別のフォルダをテンポラリフォルダとして設定する場合は，エクスプローラからフォルダをドラッグ"
        "し，上のテキストボックスにドロップして下さい。",
        QRect(240, 104, 217, 0));
    // The two lines have no text, yet controls() asks for an accessible name on them as on all the
    // other rows.
    row("Line2", "Setup", "", QRect(232, 8, 1, 337));
    row("Line1", "Setup", "", QRect(8, 344, 449, 1));
    row("OKs", "Setup", "OK", QRect(104, 368, 81, 25));
    row("Command1", "Setup", "ｷｬﾝｾﾙ", QRect(192, 368, 81, 25));
    row("HelpMe", "Setup", "ﾍﾙﾌﾟ", QRect(280, 368, 81, 25));
}

void TestSetup::controls() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QString, text);
    QFETCH(QRect, geometry);

    ScriptedHost host;
    host.appFolder = path("app");
    GameState state = defaults();
    open(host, state, [&](Setup& dialog) {
        // Found by object name, so the names in the rows are part of what is tested.
        auto* widget = dialog.findChild<QWidget*>(name);
        QVERIFY(widget);
        QCOMPARE(widget->parentWidget()->objectName(), parent);
        QVERIFY(!widget->accessibleName().isEmpty());
        QString shown;
        // The text sits in a different property for each kind of widget. QAbstractButton covers
        // push buttons, radio buttons and check boxes alike. Any other kind leaves shown null,
        // which compares equal to the empty text in its row.
        if (auto* label = qobject_cast<QLabel*>(widget))
            shown = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            shown = button->text();
        else if (auto* frame = qobject_cast<QGroupBox*>(widget))
            shown = frame->title();
        else if (auto* box = qobject_cast<QLineEdit*>(widget))
            shown = box->text();
        else if (auto* combo = qobject_cast<QComboBox*>(widget))
            shown = combo->currentText();
        QCOMPARE(shown, text);
        QCOMPARE(widget->pos(), geometry.topLeft());
        // A width or height of 0 in the row means the text decides it, so there is no number to
        // compare.
        if (geometry.width() > 0)
            QCOMPARE(widget->width(), geometry.width());
        if (geometry.height() > 0)
            QCOMPARE(widget->height(), geometry.height());
        // Nothing is cut: a label sized to its text shows all of it.
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            // A wrapped label has no single natural size: the height it needs follows from the
            // width it was given. Other labels are measured by their size hint.
            const QSize needed = label->wordWrap()
                                     ? QSize(label->width(), label->heightForWidth(label->width()))
                                     : label->sizeHint();
            QVERIFY(label->width() >= needed.width() && label->height() >= needed.height());
        }
    });
}

void TestSetup::opensWithDefaults() {
    ScriptedHost host;
    host.appFolder = path("app");
    GameState state = defaults();
    open(host, state, [](Setup& dialog) {
        QVERIFY(dialog.Option1[0]->isChecked());
        QVERIFY(dialog.Option2[1]->isChecked());
        QVERIFY(dialog.Option3[0]->isChecked());
        // These fields count from 0 while the settings count from 1: the default SurvivalLevel of
        // 2 gives SurvivalOption 1 and ticks Option2[1].
        QCOMPARE(dialog.NormalOption, 0);
        QCOMPARE(dialog.SurvivalOption, 1);
        QCOMPARE(dialog.ContestOption, 0);
        QCOMPARE(dialog.Combo1->count(), 7);
        QCOMPARE(dialog.Combo1->itemText(0), QStringLiteral("  1...5"));
        QCOMPARE(dialog.Combo1->itemText(6), QStringLiteral("-20...20"));
        QCOMPARE(dialog.Combo1->currentText(), QStringLiteral("  1...9"));
        QVERIFY(!dialog.Combo1->isEditable());
        QVERIFY(dialog.Check1->isChecked());
        // The application folder is shown by the tick alone; its path is not put in the text box.
        QCOMPARE(dialog.Text1->text(), QString());
        QVERIFY(!dialog.Text1->isEnabled());
        QVERIFY(!dialog.DefaultTemp->isEnabled());
    });
    // No button was pressed, so the end of the modal run must not count as OK or cancel.
    QCOMPARE(finished_, NotFinished);
    QVERIFY(host.messages.empty());
}

void TestSetup::opensFromSettings_data() {
    QTest::addColumn<int>("normal");
    QTest::addColumn<int>("survival");
    QTest::addColumn<int>("contest");
    QTest::addColumn<int>("range");
    QTest::addColumn<QString>("temp");
    QTest::addColumn<bool>("ticked");

    QTest::newRow("another folder") << 3 << 1 << 2 << 6 << "{dir}" << false;
    QTest::newRow("application folder") << 2 << 3 << 3 << 0 << "{app}" << true;
    // The comparison with the application folder is exact: other capitals leave the box unticked
    // and the path appears in Text1.
    QTest::newRow("application folder in other capitals") << 1 << 2 << 1 << 4 << "{APP}" << false;
}

void TestSetup::opensFromSettings() {
    QFETCH(int, normal);
    QFETCH(int, survival);
    QFETCH(int, contest);
    QFETCH(int, range);
    QFETCH(QString, temp);
    QFETCH(bool, ticked);

    ScriptedHost host;
    host.appFolder = path("app");
    GameState state = defaults();
    // Filled by position: the three levels, the range index, then the folder. The casts are needed
    // because braces do not allow narrowing from int.
    state.settings = {static_cast<std::int16_t>(normal), static_cast<std::int16_t>(survival),
                      static_cast<std::int16_t>(contest), static_cast<std::uint8_t>(range),
                      expand(temp)};
    open(host, state, [&](Setup& dialog) {
        QVERIFY(dialog.Option1[normal - 1]->isChecked());
        QVERIFY(dialog.Option2[survival - 1]->isChecked());
        QVERIFY(dialog.Option3[contest - 1]->isChecked());
        QCOMPARE(dialog.NormalOption, normal - 1);
        QCOMPARE(dialog.SurvivalOption, survival - 1);
        QCOMPARE(dialog.ContestOption, contest - 1);
        QCOMPARE(dialog.Combo1->currentIndex(), range);
        QCOMPARE(dialog.Check1->isChecked(), ticked);
        // With the box unticked the stored folder appears as it is; with it ticked the text stays
        // empty.
        QCOMPARE(dialog.Text1->text(), ticked ? QString() : expand(temp));
        QCOMPARE(dialog.Text1->isEnabled(), !ticked);
        QCOMPARE(dialog.DefaultTemp->isEnabled(), !ticked);
    });
}

// Levels run from 1 to 3, so 0 and 4 are the nearest wrong values. -32768 is the lowest
// std::int16_t, where level - 1 no longer fits into 16 bits.
void TestSetup::levelOutOfRangeSelectsNothing_data() {
    QTest::addColumn<int>("level");
    QTest::newRow("0") << 0;
    QTest::newRow("4") << 4;
    QTest::newRow("-32768") << -32768;
}

void TestSetup::levelOutOfRangeSelectsNothing() {
    QFETCH(int, level);
    ScriptedHost host;
    host.appFolder = path("app");
    GameState state = defaults();
    Settings& s = state.settings;
    // One bad value goes into all three levels, so each group of options is tested in the same
    // run.
    s.NormalLevel = s.SurvivalLevel = s.ContestLevel = static_cast<std::int16_t>(level);
    open(host, state, [&](Setup& dialog) {
        for (const auto* group : {&dialog.Option1, &dialog.Option2, &dialog.Option3})
            for (const QRadioButton* option : *group)
                QVERIFY(!option->isChecked());
        // OK is pressed with no option chosen in any group. The dialog still closes, and each
        // level is stored as 1, which brings it back into range.
        dialog.OKs->click();
    });
    QCOMPARE(finished_, int(QDialog::Accepted));
    // s refers to state.settings, so it shows what OK has stored.
    QCOMPARE(s.NormalLevel, 1);
    QCOMPARE(s.SurvivalLevel, 1);
    QCOMPARE(s.ContestLevel, 1);
}

void TestSetup::checkBoxEnablesTheFolder() {
    ScriptedHost host;
    host.appFolder = path("app");
    GameState state = defaults();
    open(host, state, [](Setup& dialog) {
        // The box starts ticked under the default settings, so this first click unticks it.
        dialog.Check1->click();
        QVERIFY(!dialog.Check1->isChecked());
        QVERIFY(dialog.Text1->isEnabled());
        QVERIFY(dialog.DefaultTemp->isEnabled());
        QCOMPARE(dialog.Text1->text(), QString());
        dialog.Text1->setText(QStringLiteral("typed"));
        dialog.Check1->click();
        QVERIFY(!dialog.Text1->isEnabled());
        QVERIFY(!dialog.DefaultTemp->isEnabled());
        // Ticking the box again disables the text but does not clear it, so a slip of the mouse
        // loses nothing.
        QCOMPARE(dialog.Text1->text(), QStringLiteral("typed"));
    });
}

void TestSetup::okStoresEverything_data() {
    QTest::addColumn<bool>("change");      // pick other options
    QTest::addColumn<int>("range");        // chosen in the list
    QTest::addColumn<QString>("folder");   // typed into Text1 with the box unticked
    QTest::addColumn<QString>("stored");   // TempFolder afterwards
    QTest::addColumn<QString>("tempLine"); // line 5 of the file

    // A null folder tells the test to leave the box ticked, which the file records as "<<".
    QTest::newRow("nothing changed still writes") << false << 1 << QString() << "{app}"
                                                  << "temp=<<";
    QTest::newRow("every control changed") << true << 6 << "{dir}"
                                           << "{dir}"
                                           << "temp={dir}";
    // The word DefaultTemp stands for a click on that button, not for typed text. The settings get
    // the real path, while the file gets ">>".
    QTest::newRow("default folder button") << false << 1 << "DefaultTemp"
                                           << "{default}"
                                           << "temp=>>";
    QTest::newRow("range 0") << false << 0 << QString() << "{app}"
                             << "temp=<<";
    // Typing the application folder gives the same TempFolder as ticking the box, but the file
    // then holds the full path and not "<<".
    QTest::newRow("application folder typed") << false << 1 << "{app}"
                                              << "{app}"
                                              << "temp={app}";
    // Kept as the folder it names now: the save enters it from wherever it is then.
    // The current directory and the folder are joined with the host's own separator.
    const QString kept = "{work}" + QString(QDir::separator()) + "../Temp Folder A";
    QTest::newRow("relative folder typed")
        << false << 1 << "../Temp Folder A" << kept << "temp=" + kept;
}

void TestSetup::okStoresEverything() {
    QFETCH(bool, change);
    QFETCH(int, range);
    QFETCH(QString, folder);
    QFETCH(QString, stored);
    QFETCH(QString, tempLine);

    ScriptedHost host;
    host.appFolder = path("app");
    GameState state = defaults();
    open(host, state, [&](Setup& dialog) {
        if (change) {
            dialog.Option1[2]->click();
            dialog.Option2[0]->click();
            dialog.Option3[1]->click();
        }
        dialog.Combo1->setCurrentIndex(range);
        // Tests for null: the rows that leave the folder alone pass QString(). The box must be
        // unticked first, as the button and the text box are disabled until then.
        if (!folder.isNull()) {
            dialog.Check1->click();
            if (folder == "DefaultTemp")
                dialog.DefaultTemp->click();
            else
                dialog.Text1->setText(expand(folder));
        }
        dialog.OKs->click();
    });
    QCOMPARE(finished_, int(QDialog::Accepted));
    QVERIFY(host.messages.empty());
    const Settings& s = state.settings;
    // Options count from 0 and levels from 1, so the click on Option1[2] is stored as 3. Unchanged
    // controls keep the defaults 1, 2 and 1.
    QCOMPARE(s.NormalLevel, change ? 3 : 1);
    QCOMPARE(s.SurvivalLevel, change ? 1 : 2);
    QCOMPARE(s.ContestLevel, change ? 2 : 1);
    QCOMPARE(s.RangeIndex, range);
    QCOMPARE(s.TempFolder, expand(stored));
    // The file's lines end in CR LF and the range is written as its index from 0. The changed row
    // gives normal=3, survival=1, contest=2 and range=6, and then its temp line.
    const QString lines = (change ? QStringLiteral("normal=3\r\nsurvival=1\r\ncontest=2\r\n")
                                  : QStringLiteral("normal=1\r\nsurvival=2\r\ncontest=1\r\n")) +
                          QStringLiteral("range=%1\r\n").arg(range);
    // The whole file is compared as bytes, so an extra line, another order or another line ending
    // fails.
    QCOMPARE(Contents(path("app/Sorobina.ini")), (lines + expand(tempLine) + "\r\n").toUtf8());
    // The test began in "work", so saving moves the current directory to the application folder. A
    // relative folder stored as typed would then name another place.
    QCOMPARE(disk::currentDirectory(), path("app"));

    // The next opening starts from what was stored.
    open(host, state, [&](Setup& dialog) {
        QVERIFY(dialog.Option1[s.NormalLevel - 1]->isChecked());
        QCOMPARE(dialog.Combo1->currentIndex(), s.RangeIndex);
        // The tick depends on the stored path alone, so it comes back even when the application
        // folder was typed by hand.
        QCOMPARE(dialog.Check1->isChecked(), s.TempFolder == path("app"));
    });
}

// Each row is a text that OK must refuse. The last one names an existing folder behind a space:
// the text is not trimmed, so it does not match.
void TestSetup::okRejectsTheFolder_data() {
    QTest::addColumn<QString>("folder");
    QTest::newRow("empty after unticking") << "";
    QTest::newRow("missing folder") << "{app}/No Such Folder";
    QTest::newRow("a file") << "{app}/../work/file.txt";
    QTest::newRow("leading space kept") << " {dir}";
}

void TestSetup::okRejectsTheFolder() {
    QFETCH(QString, folder);
    // The file has to exist, or the row "a file" would only repeat the row for a missing folder.
    QVERIFY(Put(path("work/file.txt"), QByteArray()));

    ScriptedHost host;
    host.appFolder = path("app");
    GameState state = defaults();
    open(host, state, [&](Setup& dialog) {
        dialog.Option1[2]->click();
        dialog.Check1->click();
        dialog.Text1->setText(expand(folder));
        dialog.OKs->click();
        // Refusal keeps the dialog open with the typed text and the chosen options, so the user
        // can correct the folder.
        QCOMPARE(finished_, NotFinished);
        QCOMPARE(dialog.Text1->text(), expand(folder));
        QVERIFY(!dialog.Check1->isChecked());
        QVERIFY(dialog.Option1[2]->isChecked());
        // Closes the dialog after the refusal, so that the checks below see a cancelled one.
        dialog.Command1->click();
    });
    QCOMPARE(finished_, int(QDialog::Rejected));
    // The size is checked first: QCOMPARE returns on failure, so messages[0] is not read from an
    // empty list.
    QCOMPARE(host.messages.size(), std::size_t(1));
    QCOMPARE(host.messages[0].text, BadFolder);
    QCOMPARE(host.messages[0].icon, MessageIcon::Error);
    QCOMPARE(host.messages[0].buttons, MessageButtons::Ok);
    // Option1[2] was chosen before the refused OK. That the level is still 1 shows that nothing is
    // stored when the folder is bad.
    QCOMPARE(state.settings.NormalLevel, 1);
    QCOMPARE(state.settings.TempFolder, path("app"));
    QVERIFY(!QFile::exists(path("app/Sorobina.ini")));
    // Unlike a successful OK, the refused one leaves the current directory where it was.
    QCOMPARE(disk::currentDirectory(), path("work"));
}

void TestSetup::okTestsTheFolderAsTheReaderDoes_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("good");
    QTest::newRow("existing") << "{dir}" << true;
    QTest::newRow("relative to the current directory") << "../Temp Folder A" << true;
    // Whether this row is good depends on how the platform running the test treats links, so the
    // answer is asked for and not written down.
    QTest::newRow("a link to a folder") << "{app}/../work/to-dir" << FileLinksAreFollowed();
    QTest::newRow("missing") << "{app}/No Such Folder" << false;
    QTest::newRow("a file") << "{app}/../work/file.txt" << false;
    QTest::newRow("a dangling link") << "{app}/../work/to-nothing" << false;
}

// OK takes exactly the folders that the settings file's "temp=" line takes.
void TestSetup::okTestsTheFolderAsTheReaderDoes() {
    QFETCH(QString, folder);
    QFETCH(bool, good);
    QVERIFY(Put(path("work/file.txt"), QByteArray()));
    QVERIFY(QFile::link(path("Temp Folder A"), path("work/to-dir")));
    // Nothing creates "gone", so this link leads nowhere.
    QVERIFY(QFile::link(path("gone"), path("work/to-nothing")));

    ScriptedHost host;
    host.appFolder = path("app");
    // Written to "work", the current directory, and not to "app", where OK saves. It holds just
    // the temp line, the one thing compared here.
    QVERIFY(Put(path("work/Sorobina.ini"), ("temp=" + expand(folder)).toUtf8()));
    Settings read;
    // Start from the application folder, so that a refused line leaves a value that differs from
    // kept in each row.
    SetDefaultSettings(read, path("app"));
    ReadSettings(host, read);
    // Both keep a relative folder as the folder it names from the current directory.
    const QString kept = QDir::isRelativePath(expand(folder))
                             ? path("work") + QDir::separator() + folder
                             : expand(folder);
    // A good folder must be taken and a bad one must not; both are covered by comparing the
    // equality with good.
    QCOMPARE(read.TempFolder == kept, good);

    GameState state = defaults();
    open(host, state, [&](Setup& dialog) {
        dialog.Check1->click();
        dialog.Text1->setText(expand(folder));
        dialog.OKs->click();
        // A refused folder leaves the dialog open, so it is cancelled here and ends as Rejected,
        // which is what the check below expects for bad rows.
        if (finished_ == NotFinished)
            dialog.Command1->click();
    });
    QCOMPARE(finished_, good ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(state.settings.TempFolder == kept, good);
}

void TestSetup::okWithTheBoxTickedIgnoresTheText() {
    ScriptedHost host;
    host.appFolder = path("app");
    GameState state = defaults();
    // A folder other than the application folder makes the dialog open unticked, so the click
    // below ticks the box.
    state.settings.TempFolder = path("Temp Folder A");
    open(host, state, [](Setup& dialog) {
        dialog.Text1->setText(QStringLiteral("no such folder"));
        dialog.Check1->click();
        dialog.OKs->click();
    });
    QCOMPARE(finished_, int(QDialog::Accepted));
    QVERIFY(host.messages.empty());
    QCOMPARE(state.settings.TempFolder, path("app"));
    // The tick decides: the bad text is neither checked nor stored, and the file gets "<<".
    QVERIFY(Contents(path("app/Sorobina.ini")).endsWith("\r\ntemp=<<\r\n"));
}

void TestSetup::okWhenTheFileCannotBeWritten() {
    ScriptedHost host;
    host.appFolder = path("app");
    // Makes the host's next file write fail with this error text.
    host.failNext(ScriptedHost::Op::WriteFile, QStringLiteral("disk full"));
    GameState state = defaults();
    open(host, state, [](Setup& dialog) {
        dialog.Option2[2]->click();
        dialog.OKs->click();
    });
    // The failed write is silent: the dialog closes as accepted and the new level holds in memory,
    // though no file is left on disk.
    QCOMPARE(finished_, int(QDialog::Accepted));
    QVERIFY(host.messages.empty());
    QCOMPARE(state.settings.SurvivalLevel, 3);
    QVERIFY(!QFile::exists(path("app/Sorobina.ini")));
}

void TestSetup::cancelChangesNothing_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("ｷｬﾝｾﾙ") << false;
    QTest::newRow("close box") << true;
}

void TestSetup::cancelChangesNothing() {
    QFETCH(bool, closeBox);
    ScriptedHost host;
    host.appFolder = path("app");
    GameState state = defaults();
    // Changes every kind of control first, so that anything stored too early would show in the
    // checks after cancelling.
    open(host, state, [&](Setup& dialog) {
        dialog.Option1[1]->click();
        dialog.Option2[2]->click();
        dialog.Option3[2]->click();
        dialog.Combo1->setCurrentIndex(5);
        dialog.Check1->click();
        dialog.DefaultTemp->click();
        if (closeBox) {
            // QDialog turns a close into a rejection only while it is visible, so without show()
            // no finished signal would come.
            dialog.show();
            QVERIFY(dialog.close());
        } else {
            dialog.Command1->click();
        }
    });
    QCOMPARE(finished_, int(QDialog::Rejected));
    QCOMPARE(state.settings.NormalLevel, 1);
    QCOMPARE(state.settings.SurvivalLevel, 2);
    QCOMPARE(state.settings.ContestLevel, 1);
    QCOMPARE(state.settings.RangeIndex, 1);
    QCOMPARE(state.settings.TempFolder, path("app"));
    QVERIFY(!QFile::exists(path("app/Sorobina.ini")));
    QVERIFY(host.messages.empty());
    // A second opening must show the stored settings and not the abandoned choices.
    open(host, state, [](Setup& dialog) {
        QVERIFY(dialog.Option1[0]->isChecked());
        QCOMPARE(dialog.Combo1->currentIndex(), 1);
        QVERIFY(dialog.Check1->isChecked());
    });
}

void TestSetup::dropOfFilesTakesTheFirst() {
    QList<QUrl> urls;
    // Three real files are offered together; the text box must end up with the first alone.
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        const QString file = path(QString::fromLatin1(name));
        QVERIFY(Put(file, QByteArray()));
        urls << QUrl::fromLocalFile(file);
    }
    QMimeData data;
    data.setUrls(urls);

    ScriptedHost host;
    host.appFolder = path("app");
    GameState state = defaults();
    open(host, state, [&](Setup& dialog) {
        dialog.Check1->click();
        // Calls the drop handler directly; dropReachesTheTextBoxAsACopy() covers the way there
        // through events.
        dialog.Text1Drop(data);
        // The dropped path is shown with the platform's own separators.
        QCOMPARE(dialog.Text1->text(), QDir::toNativeSeparators(path("a.txt")));
        QVERIFY(host.messages.empty());
        // A file is no folder: OK says so.
        dialog.OKs->click();
        // The drop takes any local file without asking whether it is a folder. That check is left
        // to OK, which refuses a.txt here.
        QCOMPARE(finished_, NotFinished);
        QCOMPARE(host.messages.size(), std::size_t(1));
        QCOMPARE(host.messages[0].text, BadFolder);
    });
}

void TestSetup::dropOfOtherData_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("text") << "text";
    QTest::newRow("web address") << "web";
    // Only the first address counts: the valid folder behind it is not looked for.
    QTest::newRow("web address before a file") << "web first";
}

void TestSetup::dropOfOtherData() {
    QFETCH(QString, kind);
    QMimeData data;
    if (kind == "text")
        data.setText(path("Temp Folder A"));
    else if (kind == "web")
        data.setUrls({QUrl(QStringLiteral("https://example.com/folder"))});
    else
        data.setUrls({QUrl(QStringLiteral("https://example.com/")),
                      QUrl::fromLocalFile(path("Temp Folder A"))});

    ScriptedHost host;
    host.appFolder = path("app");
    GameState state = defaults();
    // Gives Text1 a starting value, so that the check below can tell a refused drop from one that
    // cleared the text.
    state.settings.TempFolder = path("Temp Folder A");
    open(host, state, [&](Setup& dialog) {
        dialog.Text1Drop(data);
        QCOMPARE(dialog.Text1->text(), path("Temp Folder A"));
        QCOMPARE(finished_, NotFinished);
    });
    QCOMPARE(host.messages.size(), std::size_t(1));
    QCOMPARE(host.messages[0].text, NotAFile);
    QCOMPARE(host.messages[0].icon, MessageIcon::Error);
    QCOMPARE(host.messages[0].buttons, MessageButtons::Ok);
}

void TestSetup::dropReachesTheTextBoxAsACopy_data() {
    QTest::addColumn<bool>("files");
    QTest::addColumn<Qt::DropActions>("offered");
    QTest::addColumn<bool>("entered");
    QTest::addColumn<bool>("taken");
    const Qt::DropActions both = Qt::CopyAction | Qt::MoveAction;
    QTest::newRow("copy or move") << true << both << true << true;
    // The text box accepts files only as a copy, so a drag that offers nothing but a move is
    // turned away on entering.
    QTest::newRow("move only") << true << Qt::DropActions(Qt::MoveAction) << false << false;
    // Text gets the message whatever the drag offers, and the drop is refused.
    QTest::newRow("text, copy or move") << false << both << true << false;
    QTest::newRow("text, move only") << false << Qt::DropActions(Qt::MoveAction) << true << false;
}

void TestSetup::dropReachesTheTextBoxAsACopy() {
    QFETCH(bool, files);
    QFETCH(Qt::DropActions, offered);
    QFETCH(bool, entered);
    QFETCH(bool, taken);
    QMimeData data;
    if (files)
        data.setUrls({QUrl::fromLocalFile(path("Temp Folder A"))});
    else
        data.setText(path("Temp Folder A"));

    ScriptedHost host;
    host.appFolder = path("app");
    GameState state = defaults();
    open(host, state, [&](Setup& dialog) {
        dialog.Check1->click();
        const QPoint at = dialog.Text1->rect().center();
        // Shift makes the drag propose a move, which the text box must not take.
        QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::ShiftModifier);
        // Sent straight to the widget, without a real drag. The drop below therefore arrives even
        // where entering was refused, and it must be refused on its own account.
        QApplication::sendEvent(dialog.Text1, &enter);
        QCOMPARE(enter.isAccepted(), entered);
        QDropEvent drop(at, offered, &data, Qt::LeftButton, Qt::ShiftModifier);
        QApplication::sendEvent(dialog.Text1, &drop);
        QCOMPARE(drop.isAccepted(), taken);
        // The proposed move must have been changed to a copy, since a source that is told "move"
        // may delete its original.
        if (taken)
            QCOMPARE(drop.dropAction(), Qt::CopyAction);
        QCOMPARE(dialog.Text1->text(), taken ? path("Temp Folder A") : QString());
    });
    // A refused move of files gives no message. Text gives exactly one across both events, so
    // entering alone must stay silent.
    if (files) {
        QVERIFY(host.messages.empty());
    } else {
        QCOMPARE(host.messages.size(), std::size_t(1));
        QCOMPARE(host.messages[0].text, NotAFile);
    }
}

void TestSetup::escapeAsksForHelpAndStays() {
    ScriptedHost host;
    host.appFolder = path("app");
    GameState state = defaults();
    open(host, state, [&](Setup& dialog) {
        dialog.Option1[2]->click();
        // Sent to the list, not to the dialog, to show that Escape works from a control inside it.
        // A plain QDialog would close on this key.
        QTest::keyClick(dialog.Combo1, Qt::Key_Escape);
        QCOMPARE(host.commandLines, QStringList{QStringLiteral("Explorer Readme.htm")});
        QCOMPARE(finished_, NotFinished);
        QVERIFY(dialog.Option1[2]->isChecked());
        dialog.HelpMe->click();
        // The help button adds one more command line to the one from Escape, and neither closes
        // the dialog.
        QCOMPARE(host.commandLines.size(), 2);
        QCOMPARE(finished_, NotFinished);
    });
    QCOMPARE(state.settings.NormalLevel, 1);
}

void TestSetup::enterPressesOnlyAFocusedButton_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("finished");
    // Enter in a field or on an option must do nothing to the dialog; on ｷｬﾝｾﾙ and OK it counts as
    // a click.
    QTest::newRow("text box") << "Text1" << NotFinished;
    QTest::newRow("list") << "Combo1" << NotFinished;
    QTest::newRow("option") << "Option1(1)" << NotFinished;
    QTest::newRow("ｷｬﾝｾﾙ") << "Command1" << int(QDialog::Rejected);
    QTest::newRow("OK") << "OKs" << int(QDialog::Accepted);
}

void TestSetup::enterPressesOnlyAFocusedButton() {
    QFETCH(QString, focus);
    QFETCH(int, finished);
    ScriptedHost host;
    host.appFolder = path("app");
    GameState state = defaults();
    open(host, state, [&](Setup& dialog) {
        // A disabled text box cannot take the focus, so the box is unticked first. The valid
        // folder lets the OK row go through.
        dialog.Check1->click();
        dialog.Text1->setText(path("Temp Folder A"));
        dialog.show();
        auto* widget = dialog.findChild<QWidget*>(focus);
        QVERIFY(widget);
        widget->setFocus();
        // Asks the dialog for its focus widget, which does not need the window to be the active
        // one.
        QCOMPARE(dialog.focusWidget(), widget);
        QTest::keyClick(widget, Qt::Key_Return);
        QCOMPARE(finished_, finished);
        // The rows where Enter does nothing leave the dialog on screen, so it is hidden before the
        // driver ends.
        dialog.hide();
    });
    // Of the five rows, just the one that presses OK may write the file.
    QCOMPARE(QFile::exists(path("app/Sorobina.ini")), finished == int(QDialog::Accepted));
}

void TestSetup::titleScreenOpensTheDialog() {
    ScriptedHost host;
    host.appFolder = path("app");
    // Left without defaults on purpose of the test: Load() has to fill in the settings, and the
    // ticked Check1 below shows that it did.
    GameState state;
    Entrance entrance(host, state);
    entrance.Load();
    // A local flag does the work of driven_, because this test does not go through open().
    bool shown = false;
    host.modalScreens.push_back([&](QWidget& screen) {
        auto* dialog = qobject_cast<Setup*>(&screen);
        QVERIFY(dialog);
        // The title screen must be the parent, whereas open() passes none.
        QCOMPARE(dialog->parentWidget(), &entrance);
        QVERIFY(dialog->Check1->isChecked());
        shown = true;
    });
    entrance.ComsClick(4);
    QVERIFY(shown);
    // Asks only that the entry is there, so other entries from the title screen do not matter,
    // unlike in window().
    QVERIFY(host.journal.contains(QStringLiteral("modal Setup")));
}

QTEST_MAIN(TestSetup)
#include "tst_setup.moc"
