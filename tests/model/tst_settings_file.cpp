/*
 * Exercises the settings functions against real files in a throwaway folder tree, with
 * ScriptedHost in place of the real system. Most tests are tables: a _data function lists rows,
 * and the test puts the row's text into Sorobina.ini, reads or writes settings, and compares
 * values, bytes, messages and the current directory. Rows name folders by placeholders such as
 * {dir}, which expand turns into real paths once init has built the tree for that row. The
 * process's current directory is shared state: relative names like "Sorobina.ini" land in "work"
 * only until WriteSettings moves to the application folder.
 */
#include "host/disk.h"
#include "host/scripted_host.h"
#include "model/game_state.h"
#include "model/settings_file.h"
#include "settings_expectations.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QStringConverter>
#include <QTest>
#include <filesystem>
#include <limits>
#include <memory>
#include <stdexcept>
#include <system_error>

using namespace sorobina;
using namespace sorobina::testing;

// Each test runs in a fresh folder: "work" is the current directory, "app" the application
// folder, "Temp Folder A" an existing folder with capitals and an inner space.
class TestSettingsFile : public QObject {
    Q_OBJECT
private slots:
    // Qt Test finds these slots by name: init and cleanup run around each row, and a slot ending
    // in _data feeds the slot of the same name without the ending. Renaming one of a pair alone
    // would leave its test without rows.
    void init();
    void cleanup();

    void read_data();
    void read();
    void readsToTheEnd_data();
    void readsToTheEnd();
    void readFromWhereItIsWrittenWhenMissingHere_data();
    void readFromWhereItIsWrittenWhenMissingHere();

    void write_data();
    void write();
    void writeGoesIntoTheApplicationFolder();
    void writeFailureIsSilent_data();
    void writeFailureIsSilent();
    void writeThenRead_data();
    void writeThenRead();
    void defaultTempFolderIsTheHosts_data();
    void defaultTempFolderIsTheHosts();
    void folderNameInTheSystemCodePage();

    void canEnterFolder_data();
    void canEnterFolder();
    void tempFolderWithALineBreakIsNotUsable();
    void tempFolderOutsideTheCodePageIsNotUsable();

    void stripSpaces_data();
    void stripSpaces();
    void deleteChars_data();
    void deleteChars();
    void deleteCharsRejectsArgumentsOutsideTheText_data();
    void deleteCharsRejectsArgumentsOutsideTheText();

private:
    // Needs root_, which exists only between init and cleanup. The _data functions run before
    // init, so they must use placeholders instead of calling this.
    QString path(const QString& name) const { return root_->filePath(name); }
    // The settings a start reads over the defaults, with app as host's application folder.
    Settings readInApp(ScriptedHost& host) const {
        // The application folder and the defaults must be set before the read, because
        // ReadSettings changes just the values that valid lines supply. Whatever the file leaves
        // out is therefore seen with its default.
        host.appFolder = path("app");
        Settings settings;
        SetDefaultSettings(settings, host.appFolder);
        ReadSettings(host, settings);
        return settings;
    }
    // Puts the folders of this test into a text from a data row.
    QString expand(QString text) const;
    static QByteArray encoded(const QString& text) {
        return QStringEncoder(QStringConverter::System).encode(text);
    }
    // Whether a row's text means what it says in the system's code page: UTF-8 holds all of
    // them, a Western Windows code page no Japanese.
    static bool FitsTheCodePage(const QString& text) {
        // A character the code page lacks is replaced during encoding, so the decoded text differs
        // from the original and the row can be skipped.
        return QStringDecoder(QStringConverter::System).decode(encoded(text)) == text;
    }

    // Owned through a pointer so that each row can have a tree of its own, built in init and
    // removed in cleanup.
    std::unique_ptr<WorkFolder> root_;
};

// The current directory becomes "work", so a bare file name in a test means a file there. "Temp=B"
// exists for the row that checks a path containing an equals sign. A failed check here keeps the
// test function from running.
void TestSettingsFile::init() {
    root_ =
        std::make_unique<WorkFolder>(QStringList{"work", "app", "Temp Folder A", "Temp=B"}, "work");
    QVERIFY(root_->isValid());
}

// Releases the tree before the next init. Left to the assignment there, the new tree would be
// built first and the old one destroyed after it, so the two would overlap.
void TestSettingsFile::cleanup() {
    root_.reset();
}

// Works on its own copy and uses native separators, since the tests compare paths as exact text.
// {default} is the folder of a freshly made ScriptedHost, so it fits only hosts whose defaultTemp
// was left alone.
QString TestSettingsFile::expand(QString text) const {
    text.replace("{app}", QDir::toNativeSeparators(path("app")));
    text.replace("{dir}", QDir::toNativeSeparators(path("Temp Folder A")));
    text.replace("{eq}", QDir::toNativeSeparators(path("Temp=B")));
    text.replace("{work}", QDir::toNativeSeparators(path("work")));
    text.replace("{missing}", QDir::toNativeSeparators(path("No Such Folder")));
    text.replace("{default}", ScriptedHost().defaultTemp);
    return text;
}

void TestSettingsFile::read_data() {
    QTest::addColumn<QString>("content"); // a null text: no file at all
    QTest::addColumn<int>("normal");
    QTest::addColumn<int>("survival");
    QTest::addColumn<int>("contest");
    QTest::addColumn<int>("range");
    QTest::addColumn<QString>("temp");

    const QString app = "{app}";
    // The defaults are 1, 2, 1, 1 and the application folder. In the rows below, any other result
    // must have come from the file, and a default shows that a line was ignored or not reached.
    QTest::newRow("no file") << QString() << 1 << 2 << 1 << 1 << app;
    QTest::newRow("empty file") << "" << 1 << 2 << 1 << 1 << app;
    QTest::newRow("all five") << "normal=3\r\nsurvival=1\r\ncontest=2\r\nrange=6\r\ntemp=>>\r\n"
                              << 3 << 1 << 2 << 6 << "{default}";

    QTest::newRow("spaced key") << "  nor mal  =  3  " << 3 << 2 << 1 << 1 << app;
    // In keys and numbers the ideographic space U+3000 is dropped just like the ordinary one;
    // paths are treated differently, as a later row shows.
    QTest::newRow("ideographic spaces")
        << QStringLiteral("\u3000normal\u3000=\u30003\u3000") << 3 << 2 << 1 << 1 << app;
    QTest::newRow("mixed spaces and case")
        << QStringLiteral(" \u3000No RMaL\u3000 =\u3000 3") << 3 << 2 << 1 << 1 << app;
    // A number ends at the first character that cannot belong to it, and the rest of the value is
    // ignored.
    QTest::newRow("number and a word") << "normal=3 minutes" << 3 << 2 << 1 << 1 << app;
    QTest::newRow("key not at the start") << "xnormal=3\r\nnormalx=3" << 1 << 2 << 1 << 1 << app;
    // Section headers, lines without an equals sign and unknown keys are passed over without
    // ending the reading. The semicolon line is ignored as well, so the final normal=2 decides.
    QTest::newRow("other lines") << "[Sorobina]\r\n; normal=3\r\n\r\nnormal 3\r\nfoo=1\r\nnormal=2"
                                 << 2 << 2 << 1 << 1 << app;

    // Halves go to the even neighbour: 2.5 gives 2, and 1.5 in the next row also gives 2.
    QTest::newRow("2.5 to even") << "normal=2.5" << 2 << 2 << 1 << 1 << app;
    QTest::newRow("1.5 to even") << "normal=1.5" << 2 << 2 << 1 << 1 << app;
    QTest::newRow("0.6 up") << "survival=0.6" << 1 << 1 << 1 << 1 << app;
    // The range check comes after rounding: 3.5 becomes 4, which is above the highest level 3, so
    // the default 1 stays.
    QTest::newRow("3.5 up to 4 is ignored") << "normal=3.5" << 1 << 2 << 1 << 1 << app;
    // As a double this value would collapse to exactly 2.5 and round to 2. The expected 3 requires
    // the distant last digit to count.
    QTest::newRow("just above a half")
        << "normal=2.50000000000000000001" << 3 << 2 << 1 << 1 << app;
    // The exponent is applied before rounding: 0.5e1 is 5, while 25e-1 is 2.5 and goes to the even
    // 2.
    QTest::newRow("exponent") << "range=0.5e1\r\ncontest=25e-1" << 1 << 2 << 2 << 5 << app;
    // -0.4 rounds to 0, which is a valid range index, so a minus sign alone does not make a value
    // invalid.
    QTest::newRow("signs") << "contest=+3\r\nrange=-0.4" << 1 << 2 << 3 << 0 << app;
    QTest::newRow("point without digits") << "normal=3." << 3 << 2 << 1 << 1 << app;
    // The point needs a digit before it as well: such a value is no number at all.
    QTest::newRow("no digit before the point")
        << "normal=2\r\nnormal=.6\r\nrange=3\r\nrange=.6" << 2 << 2 << 1 << 3 << app;
    // Read as numbers, these would give 0, 5 and 1, all within range. That 4 and 2 survive proves
    // that the later lines were rejected as having no number.
    QTest::newRow("sign and point without a digit between")
        << "range=4\r\nrange=-.4\r\nrange=+.5e1\r\ncontest=2\r\ncontest=+.6" << 1 << 2 << 2 << 4
        << app;
    // The number stops at the bare point, so the results are 2 and 3, not 20 and 0.3.
    QTest::newRow("a point without digits takes no exponent")
        << "range=2.e1\r\ncontest=3.e-1" << 1 << 2 << 3 << 2 << app;
    // An exponent mark with no digits after it is left out, and the 3 before it still counts.
    QTest::newRow("exponent without digits")
        << "normal=3e\r\nsurvival=3e+" << 3 << 3 << 1 << 1 << app;
    QTest::newRow("no number") << "normal=abc\r\nsurvival=-\r\ncontest=" << 1 << 2 << 1 << 1 << app;

    // The three levels accept 1 to 3 and the range accepts 0 to 6. A value outside leaves the
    // earlier setting untouched; it is not clamped to the nearest limit.
    QTest::newRow("survival 4") << "survival=4" << 1 << 2 << 1 << 1 << app;
    QTest::newRow("contest 4") << "contest=4" << 1 << 2 << 1 << 1 << app;
    QTest::newRow("normal 4") << "normal=4" << 1 << 2 << 1 << 1 << app;
    QTest::newRow("range 0") << "range=0" << 1 << 2 << 1 << 0 << app;
    QTest::newRow("range -1") << "range=-1" << 1 << 2 << 1 << 1 << app;
    QTest::newRow("range 7") << "range=7" << 1 << 2 << 1 << 1 << app;
    QTest::newRow("range empty") << "range=" << 1 << 2 << 1 << 1 << app;
    QTest::newRow("later valid wins") << "range=4\r\nrange=2" << 1 << 2 << 1 << 2 << app;
    // An invalid line does not go back to the default either: the 4 from the line before it stays.
    QTest::newRow("later invalid ignored") << "range=4\r\nrange=9" << 1 << 2 << 1 << 4 << app;

    QTest::newRow(">> with spaces") << "temp=  >>  " << 1 << 2 << 1 << 1 << "{default}";
    // Spaces around the marker are dropped but not those inside, so this is taken as a path. No
    // such folder exists, and the application folder remains.
    QTest::newRow("> > is a path") << "temp=> >" << 1 << 2 << 1 << 1 << app;
    // The key loses all its spaces, the path only the outer ones. Removing the inner ones too
    // would turn "Temp Folder A" into a folder that does not exist.
    QTest::newRow("existing folder") << " T e m p = {dir} " << 1 << 2 << 1 << 1 << "{dir}";
    QTest::newRow("missing folder") << "temp={missing}" << 1 << 2 << 1 << 1 << app;
    QTest::newRow("path holding =, split at the first")
        << "temp={eq}" << 1 << 2 << 1 << 1 << "{eq}";
    // Kept as the folder it names now, wherever the current directory goes later.
    // The current directory and the folder are joined with the host's own separator.
    QTest::newRow("relative folder") << "temp=../Temp Folder A" << 1 << 2 << 1 << 1
                                     << "{work}" + QString(QDir::separator()) + "../Temp Folder A";
    QTest::newRow("absolute folder kept exactly")
        << "temp={work}/../Temp Folder A" << 1 << 2 << 1 << 1 << "{work}/../Temp Folder A";
    // Unlike in a key, U+3000 is not trimmed from a path. It becomes part of the name, which then
    // matches no folder.
    QTest::newRow("ideographic space is part of the path")
        << QStringLiteral("temp={dir}\u3000") << 1 << 2 << 1 << 1 << app;
    // The marker << means the application folder and replaces a path set earlier; in the next row
    // a later path replaces the marker in the same way.
    QTest::newRow("<< after a path") << "temp={dir}\r\ntemp=<<" << 1 << 2 << 1 << 1 << app;
    QTest::newRow("path after <<") << "temp=<<\r\ntemp={dir}" << 1 << 2 << 1 << 1 << "{dir}";

    // 2147483648 is one more than a signed 32-bit integer can hold. With no path line before it,
    // such a value ends the reading, so the valid survival and range lines after it have no
    // effect.
    QTest::newRow("too large first ends reading")
        << "normal=2147483648\r\nsurvival=3\r\nrange=4" << 1 << 2 << 1 << 1 << app;
    QTest::newRow("too large keeps the lines before")
        << "range=4\r\nnormal=1e10\r\nsurvival=3" << 1 << 2 << 1 << 4 << app;
    QTest::newRow("huge exponent ends reading")
        << "survival=3\r\nnormal=1e99999999999999999999\r\ncontest=3" << 1 << 3 << 1 << 1 << app;
    // The limit applies to the rounded value: 2147483647.5 goes to the even 2147483648, which no
    // longer fits.
    QTest::newRow("half above the maximum ends reading")
        << "normal=2147483647.5\r\nsurvival=3" << 1 << 2 << 1 << 1 << app;
    // The rows from here on show that an earlier path line changes what a too large number does. A
    // marker is not such a line, so here reading still ends and survival keeps its default 2.
    QTest::newRow("a marker does not count as a path")
        << "temp=>>\r\nnormal=2147483648\r\nsurvival=3" << 1 << 2 << 1 << 1 << "{default}";
    // After a path line, even one whose folder was rejected, the too large value costs only its
    // own line, and survival=3 is still read.
    QTest::newRow("too large after a rejected path is dropped")
        << "temp={missing}\r\nnormal=2147483648\r\nsurvival=3" << 1 << 3 << 1 << 1 << app;
    QTest::newRow("too large after an entered path is dropped")
        << "temp={dir}\r\nrange=99999999999\r\nsurvival=3" << 1 << 3 << 1 << 1 << "{dir}";
    QTest::newRow("the last path line decides")
        << "temp={dir}\r\ntemp={missing}\r\nnormal=-3e10\r\nsurvival=3" << 1 << 3 << 1 << 1
        << "{dir}";
    // -2147483648 still fits into 32 bits. It is merely out of range, so it is ignored like any
    // wrong level and the next line is read.
    QTest::newRow("32-bit minimum is no failure")
        << "normal=-2147483648\r\nsurvival=3" << 1 << 3 << 1 << 1 << app;
    // An exponent this far below zero must yield 0 and not count as too large; 0 is then accepted
    // as a range index.
    QTest::newRow("tiny exponent is zero")
        << "range=5e-99999999999999\r\nsurvival=3" << 1 << 3 << 1 << 0 << app;

    // A lone CR, a lone LF and the pair each end a line, and the empty lines that mixtures produce
    // are harmless.
    QTest::newRow("CR line ends") << "normal=3\rsurvival=1\rcontest=3\rrange=6" << 3 << 1 << 3 << 6
                                  << app;
    QTest::newRow("LF line ends") << "normal=3\nsurvival=1\ncontest=3\nrange=6\n"
                                  << 3 << 1 << 3 << 6 << app;
    QTest::newRow("mixed line ends")
        << "normal=3\r\n\r\rsurvival=1\n\ncontest=3\r" << 3 << 1 << 3 << 1 << app;
}

// Runs one row from start to finish: the file is written in the system's code page, read over the
// defaults, and compared field by field. The checks after the fields cover side effects.
void TestSettingsFile::read() {
    QFETCH(QString, content);
    QFETCH(int, normal);
    QFETCH(int, survival);
    QFETCH(int, contest);
    QFETCH(int, range);
    QFETCH(QString, temp);

    // Without this the file would hold replacement characters, and the row would test a different
    // text from the one it shows.
    if (!FitsTheCodePage(expand(content)))
        QSKIP("The system's code page cannot hold this row's text");
    // A null text means no file and an empty one means an empty file, so the test must be isNull
    // and not isEmpty.
    if (!content.isNull())
        QVERIFY(Put("Sorobina.ini", encoded(expand(content))));
    ScriptedHost host;
    const Settings settings = readInApp(host);

    QCOMPARE(settings.NormalLevel, normal);
    QCOMPARE(settings.SurvivalLevel, survival);
    QCOMPARE(settings.ContestLevel, contest);
    QCOMPARE(settings.RangeIndex, range);
    QCOMPARE(settings.TempFolder, expand(temp));
    QVERIFY(host.messages.empty());
    // Checking a temp folder may involve entering it, so the current directory must be back where
    // it was after the read.
    QCOMPARE(disk::currentDirectory(), path("work"));
    // Reading must neither create a settings file nor remove the one it found, and must leave
    // nothing in the application folder.
    QCOMPARE(QFile::exists("Sorobina.ini"), !content.isNull());
    QVERIFY(QDir(path("app")).isEmpty());
}

void TestSettingsFile::readFromWhereItIsWrittenWhenMissingHere_data() {
    QTest::addColumn<QString>("here"); // what stands at the name in the current folder
    QTest::addColumn<int>("normal");   // the level read: 3 from the application folder's file
    QTest::newRow("nothing") << "" << 3;
    QTest::newRow("a file") << "file" << 2;
    // Expecting the default 1, not the 3 from the application folder, shows that the second place
    // is tried only when nothing at all stands at the name.
    QTest::newRow("a folder") << "folder" << 1;
    QTest::newRow("a dangling link") << "link" << 1;
}

// Started from another folder (a command prompt, a shortcut without a working folder), the game
// reads the settings it wrote, not the defaults; a file of that name where it was started is
// read as ever, and anything else there is no settings file, as before.
void TestSettingsFile::readFromWhereItIsWrittenWhenMissingHere() {
    QFETCH(QString, here);
    QFETCH(int, normal);
    QVERIFY(Put(path("app") + "/Sorobina.ini", "normal=3\r\n"));
    if (here == "file")
        QVERIFY(Put("Sorobina.ini", "normal=2\r\n"));
    if (here == "folder")
        QVERIFY(QDir().mkdir("Sorobina.ini"));
    std::error_code linked;
    // The link's target is never created, so it dangles. Systems that refuse to make links report
    // that through the error code, which stays clear for the other rows, so only this one can be
    // skipped.
    if (here == "link")
        std::filesystem::create_symlink(path("gone").toStdWString(), L"Sorobina.ini", linked);
    if (linked)
        QSKIP(qPrintable("Cannot make a link here: " + QString::fromStdString(linked.message())));
    ScriptedHost host;
    const Settings settings = readInApp(host);

    QCOMPARE(settings.NormalLevel, normal);
    QCOMPARE(disk::currentDirectory(), path("work"));
}

void TestSettingsFile::readsToTheEnd_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("normal");
    QTest::addColumn<int>("survival");
    QTest::addColumn<int>("contest");

    // "normal=3" takes 8 bytes, so with this filler the line has exactly the longest permitted
    // length; one more x takes it over the limit.
    const QByteArray filler(MaxSettingsLineBytes - 8, 'x');
    // The long line here is still within the limit, so reading goes on behind it. survival=35 is
    // out of range and leaves the default 2, while contest=3 proves that the end was reached.
    QByteArray beyond = "normal=3\r\n;" + QByteArray(70 * 1024, 'x') + "\r\n";
    beyond += "survival=35\r\ncontest=3\r\n";
    QTest::newRow("lines beyond 64 KiB") << beyond << 3 << 2 << 3;

    QByteArray large = "normal=3\r\nsurvival=1\r\n";
    // Each line has 22 bytes, which makes more than 476,000 rejected paths before the one line
    // that matters.
    while (large.size() < 10 * 1024 * 1024)
        large += "temp=/no/such/folder\r\n";
    large += "contest=3\r\n";
    QTest::newRow("10 MB, the last line counts") << large << 3 << 1 << 3;

    // The filler follows the digit directly and is ignored like any text after a number, so 3 is
    // still read.
    QTest::newRow("a line of the longest length")
        << "normal=3" + filler + "\r\nsurvival=3" << 3 << 3 << 1;
    // An overlong line acts like a too large number: it is not used itself, contest=2 before it is
    // kept, and survival=3 after it is not reached.
    QTest::newRow("a line one byte longer ends the reading")
        << "contest=2\rnormal=3" + filler + "x\r\nsurvival=3" << 1 << 2 << 2;
    QTest::newRow("a longer last line without a line end")
        << "contest=2\nnormal=3" + filler + "x" << 1 << 2 << 2;
    // Here too an earlier path line, though rejected, limits the loss to the overlong line itself,
    // and survival=3 is read.
    QTest::newRow("a longer line after a rejected path is dropped")
        << "temp=/no/such/folder\r\nnormal=3" + filler + "x\r\nsurvival=3" << 1 << 3 << 1;
    // The search for the end of an overlong line must also accept a lone CR, or survival=3 would
    // be swallowed with it.
    QTest::newRow("lines after a longer one that CR ends")
        << "temp=/no/such/folder\r;" + QByteArray(MaxSettingsLineBytes, 'x') + "\rsurvival=3" << 1
        << 3 << 1;
    // A byte order mark is no space: the key after it matches nothing, on every system.
    QTest::newRow("a byte order mark starts its line")
        << QByteArray("\xEF\xBB\xBFnormal=3\r\n\xEF\xBB\xBFsurvival=3\r\ncontest=3") << 1 << 2 << 3;
}

// The bytes go into the file unchanged, without placeholders or encoding, because these rows
// depend on exact line lengths.
void TestSettingsFile::readsToTheEnd() {
    QFETCH(QByteArray, content);
    QFETCH(int, normal);
    QFETCH(int, survival);
    QFETCH(int, contest);

    QVERIFY(Put("Sorobina.ini", content));
    ScriptedHost host;
    const Settings settings = readInApp(host);

    QCOMPARE(settings.NormalLevel, normal);
    QCOMPARE(settings.SurvivalLevel, survival);
    QCOMPARE(settings.ContestLevel, contest);
}

void TestSettingsFile::write_data() {
    QTest::addColumn<int>("normal");
    QTest::addColumn<int>("survival");
    QTest::addColumn<int>("contest");
    QTest::addColumn<int>("range");
    QTest::addColumn<QString>("temp");
    QTest::addColumn<bool>("useProgramFolder");
    QTest::addColumn<QString>("expected");

    // With the box ticked the file gets the marker << in place of a path, so the setting follows
    // the application folder if that moves.
    QTest::newRow("defaults, box ticked")
        << 1 << 2 << 1 << 1 << "{app}" << true
        << "normal=1\r\nsurvival=2\r\ncontest=1\r\nrange=1\r\ntemp=<<\r\n";
    QTest::newRow("box ticked ignores the path")
        << 3 << 1 << 2 << 6 << "{dir}" << true
        << "normal=3\r\nsurvival=1\r\ncontest=2\r\nrange=6\r\ntemp=<<\r\n";
    QTest::newRow("default temporary folder")
        << 2 << 3 << 3 << 0 << "{default}" << false
        << "normal=2\r\nsurvival=3\r\ncontest=3\r\nrange=0\r\ntemp=>>\r\n";
    // Whether another letter case still means the same folder depends on the system, so the helper
    // supplies both the typed path and the text expected in the file.
    const OtherCase otherCase = DefaultTempFolderInOtherCase(ScriptedHost().defaultTemp);
    QTest::newRow("default folder in other letter case")
        << 1 << 2 << 1 << 1 << otherCase.typed << false
        << "normal=1\r\nsurvival=2\r\ncontest=1\r\nrange=1\r\ntemp=" + otherCase.written + "\r\n";
    // The path is written without checking that the folder exists; reading is where an unusable
    // one is rejected.
    QTest::newRow("path as typed")
        << 1 << 2 << 1 << 1 << QStringLiteral("/Games/My Temp/一時") << false
        << QStringLiteral(
               "normal=1\r\nsurvival=2\r\ncontest=1\r\nrange=1\r\ntemp=/Games/My Temp/一時\r\n");
    // Only the box produces <<. The same folder typed as a path stays a path, even though both
    // name the same place at this moment.
    QTest::newRow("application folder typed by hand")
        << 1 << 2 << 1 << 1 << "{app}" << false
        << "normal=1\r\nsurvival=2\r\ncontest=1\r\nrange=1\r\ntemp={app}\r\n";
}

void TestSettingsFile::write() {
    QFETCH(int, normal);
    QFETCH(int, survival);
    QFETCH(int, contest);
    QFETCH(int, range);
    QFETCH(QString, temp);
    QFETCH(bool, useProgramFolder);
    QFETCH(QString, expected);

    ScriptedHost host;
    host.appFolder = path("app");
    // The order of the values must match the fields of Settings. The casts are needed because
    // braces do not allow an int to be narrowed silently.
    const Settings settings{static_cast<std::int16_t>(normal), static_cast<std::int16_t>(survival),
                            static_cast<std::int16_t>(contest), static_cast<std::uint8_t>(range),
                            expand(temp)};
    WriteSettings(host, settings, useProgramFolder);
    // Comparing the whole content fixes the order of the lines, the CR LF ends and the absence of
    // anything extra.
    QCOMPARE(Contents(path("app/Sorobina.ini")), encoded(expand(expected)));
    QVERIFY(host.messages.empty());
}

void TestSettingsFile::writeGoesIntoTheApplicationFolder() {
    ScriptedHost host;
    host.appFolder = path("app");
    Settings settings;
    SetDefaultSettings(settings, host.appFolder);
    WriteSettings(host, settings, true);
    QVERIFY(QFile::exists(path("app/Sorobina.ini")));
    QVERIFY(QDir(path("work")).isEmpty());
    // Writing leaves the application folder as the current directory. Tests that read afterwards
    // must take this into account.
    QCOMPARE(disk::currentDirectory(), path("app"));
}

void TestSettingsFile::writeFailureIsSilent_data() {
    QTest::addColumn<QString>("failure");
    QTest::newRow("a folder in the way") << "folder";
    QTest::newRow("write fails") << "write";
    QTest::newRow("application folder cannot be entered") << "enter";
}

// Blocks the write in three ways and expects no message each time. A folder already at the name
// must stay a folder, and the other two cases must leave no file behind.
void TestSettingsFile::writeFailureIsSilent() {
    QFETCH(QString, failure);
    ScriptedHost host;
    host.appFolder = path("app");
    if (failure == "folder")
        QVERIFY(QDir(path("app")).mkdir("Sorobina.ini"));
    else if (failure == "write")
        host.failNext(ScriptedHost::Op::WriteFile, "disk full");
    else
        host.failNext(ScriptedHost::Op::SetCurrentDirectory, "no drive letter");
    Settings settings;
    SetDefaultSettings(settings, host.appFolder);

    WriteSettings(host, settings, true);

    QVERIFY(host.messages.empty());
    QCOMPARE(QFileInfo(path("app/Sorobina.ini")).isDir(), failure == "folder");
    QCOMPARE(QFileInfo::exists(path("app/Sorobina.ini")), failure == "folder");
    // Never written into whatever folder happened to be current.
    QVERIFY(QDir(path("work")).isEmpty());
}

void TestSettingsFile::writeThenRead_data() {
    QTest::addColumn<int>("normal");
    QTest::addColumn<int>("survival");
    QTest::addColumn<int>("contest");
    QTest::addColumn<int>("range");
    QTest::addColumn<QString>("temp");
    QTest::addColumn<bool>("useProgramFolder");

    QTest::newRow("defaults") << 1 << 2 << 1 << 1 << "{app}" << true;
    QTest::newRow("highest") << 3 << 3 << 3 << 6 << "{default}" << false;
    QTest::newRow("range 0 and a folder") << 2 << 1 << 2 << 0 << "{dir}" << false;
    QTest::newRow("Japanese folder")
        << 3 << 2 << 1 << 3 << QStringLiteral("{app}/一時　フォルダ") << false;
    QTest::newRow("application folder as a path") << 1 << 1 << 1 << 5 << "{app}" << false;
}

void TestSettingsFile::writeThenRead() {
    QFETCH(int, normal);
    QFETCH(int, survival);
    QFETCH(int, contest);
    QFETCH(int, range);
    QFETCH(QString, temp);
    QFETCH(bool, useProgramFolder);

    if (!FitsTheCodePage(expand(temp)))
        QSKIP("The system's code page cannot hold this row's folder");
    ScriptedHost host;
    host.appFolder = path("app");
    // ReadSettings takes only a folder that can be entered, so it has to exist before the round
    // trip.
    QVERIFY(QDir().mkpath(expand(temp)));
    const Settings written{static_cast<std::int16_t>(normal), static_cast<std::int16_t>(survival),
                           static_cast<std::int16_t>(contest), static_cast<std::uint8_t>(range),
                           expand(temp)};
    WriteSettings(host, written, useProgramFolder);

    Settings read;
    // The defaults name "work" on purpose. For the row written as <<, the result can equal the
    // application folder only if the marker was really read.
    SetDefaultSettings(read, path("work"));
    // Finds the file just written, because WriteSettings left the current directory in the
    // application folder.
    ReadSettings(host, read);
    QCOMPARE(read.NormalLevel, written.NormalLevel);
    QCOMPARE(read.SurvivalLevel, written.SurvivalLevel);
    QCOMPARE(read.ContestLevel, written.ContestLevel);
    QCOMPARE(read.RangeIndex, written.RangeIndex);
    QCOMPARE(read.TempFolder, written.TempFolder);
}

void TestSettingsFile::defaultTempFolderIsTheHosts_data() {
    QTest::addColumn<QString>("answer"); // the host's folder, "{missing}" or empty
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("temp");
    QTest::addColumn<QString>("tempLine");

    QTest::newRow("the host's folder") << "{dir}" << QString() << "{dir}"
                                       << "temp=>>";
    // The chosen folder has been taken over: the application folder serves, and is written as
    // it was chosen.
    QTest::newRow("no longer fit") << "{missing}"
                                   << "Not a folder of the player's own: {missing}"
                                   << "{app}"
                                   << "temp={app}";
    // The {missing} placeholders stand inside the failure text too, so the test expands it both
    // when it sets up the host and when it compares the message.
    QTest::newRow("none") << ""
                          << "No folder of the player's own: {missing}, {missing}-1"
                          << "{app}"
                          << "temp={app}";
}

// ">>" is the host's folder: the test's here, never the machine's. A host that has none is
// said in a box, once, naming the folders, and the records go through the application folder.
void TestSettingsFile::defaultTempFolderIsTheHosts() {
    QFETCH(QString, answer);
    QFETCH(QString, failure);
    QFETCH(QString, temp);
    QFETCH(QString, tempLine);
    ScriptedHost host;
    host.appFolder = path("app");
    host.defaultTemp = expand(answer);
    // The failure has to be scripted before ReadSettings, which asks for the host's folder when it
    // meets the marker.
    if (!failure.isNull())
        host.failNext(ScriptedHost::Op::DefaultTempFolder, expand(failure));
    // The marker stands in the file twice, yet only one message may appear. normal=2 between the
    // two shows that a failing host does not end the reading.
    QVERIFY(Put(path("work/Sorobina.ini"), "temp=>>\r\nnormal=2\r\ntemp=  >>\r\n"));
    Settings settings;
    // "work" as the default makes the fallback visible: the expected application folder must have
    // been chosen, not merely left in place.
    SetDefaultSettings(settings, path("work"));
    ReadSettings(host, settings);
    QCOMPARE(settings.TempFolder, expand(temp));
    QCOMPARE(settings.NormalLevel, 2);
    if (failure.isNull()) {
        QVERIFY(host.messages.empty());
    } else {
        QCOMPARE(host.messages.size(), std::size_t{1});
        QCOMPARE(host.messages[0].icon, MessageIcon::None);
        QCOMPARE(host.messages[0].buttons, MessageButtons::Ok);
        QCOMPARE(host.messages[0].text, "既定のテンポラリフォルダを使えません。\r" +
                                            expand(failure) +
                                            "\r記録の控えはプログラムのフォルダに書きます。");
    }
    WriteSettings(host, settings, false);
    // The line ends on both sides make this match a complete line. After a failure the fallback
    // folder is written as a path, neither as >> nor as <<.
    QVERIFY(Contents(path("app/Sorobina.ini")).contains("\n" + expand(tempLine).toUtf8() + "\r\n"));
}

// The file is text in the system's code page both ways: a Japanese name is written in its
// bytes there and read back from them to the same folder.
void TestSettingsFile::folderNameInTheSystemCodePage() {
    QString why;
    const CodePageSample sample = JapaneseFolderName(why);
    if (sample.name.isNull())
        QSKIP(qPrintable(why));
    // The folder must really exist, since the second half reads its name back and would otherwise
    // fall back to the default.
    QVERIFY(QDir(path("app")).mkdir(sample.name));
    const QString folder = QDir::toNativeSeparators(path("app/" + sample.name));
    ScriptedHost host;
    host.appFolder = path("app");
    Settings written;
    SetDefaultSettings(written, host.appFolder);
    written.TempFolder = folder;

    WriteSettings(host, written, false);

    const QByteArray separator(1, QDir::separator().toLatin1());
    const QByteArray content = Contents(path("app/Sorobina.ini"));
    // temp is the last line of the file, so checking its end is enough to compare the name's bytes
    // with the expected ones.
    QVERIFY2(content.endsWith(separator + sample.bytes + "\r\n"), content.toHex(' '));
    // This file is put together from the sample's own bytes, so reading is checked independently
    // of what WriteSettings produced.
    QVERIFY(
        Put(path("work/Sorobina.ini"), encoded("temp=" + QDir::toNativeSeparators(path("app"))) +
                                           separator + sample.bytes + "\r\n"));
    // WriteSettings moved to the application folder; without going back, the read would find the
    // written file there instead of the one prepared here.
    QVERIFY(QDir::setCurrent(path("work")));
    Settings read;
    SetDefaultSettings(read, host.appFolder);
    ReadSettings(host, read);
    QCOMPARE(read.TempFolder, folder);
}

void TestSettingsFile::canEnterFolder_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("enters");
    QTest::newRow("existing") << "{dir}" << true;
    QTest::newRow("relative") << "../Temp Folder A" << true;
    QTest::newRow("missing") << "{missing}" << false;
    QTest::newRow("a file") << "{app}/file.txt" << false;
    QTest::newRow("empty") << "" << false;
}

// Besides the answer, the current directory counts: trying a folder must not leave the process
// inside it, whether the attempt succeeds or not.
void TestSettingsFile::canEnterFolder() {
    QFETCH(QString, folder);
    QFETCH(bool, enters);
    // Gives the "a file" row something that exists but is no folder, so that mere existence is not
    // enough.
    QVERIFY(Put(path("app/file.txt"), QByteArray()));
    ScriptedHost host;
    QCOMPARE(CanEnterFolder(host, expand(folder)), enters);
    QCOMPARE(disk::currentDirectory(), path("work"));
}

void TestSettingsFile::tempFolderWithALineBreakIsNotUsable() {
    if (const QString why = NoLineBreakInFolderNames(); !why.isNull())
        QSKIP(qPrintable(why));
    const QString folder = path("two\nlines");
    QVERIFY(QDir().mkdir(folder));
    ScriptedHost host;
    // Entering works, so the refusal below comes from the name alone: in a file read line by line
    // the path would be cut after "two". The ordinary folder at the end shows that not everything
    // is refused.
    QVERIFY(CanEnterFolder(host, folder));
    QVERIFY(!CanUseTempFolder(host, folder));
    QVERIFY(CanUseTempFolder(host, path("Temp Folder A")));
}

// Written in the code page, such a name would come back as other characters, naming another
// folder or none.
void TestSettingsFile::tempFolderOutsideTheCodePageIsNotUsable() {
    QString why;
    const QString name = NameOutsideTheCodePage(why);
    if (name.isNull())
        QSKIP(qPrintable(why));
    const QString folder = path(name);
    QVERIFY(QDir().mkdir(folder));
    ScriptedHost host;
    // Shows that the folder itself is usable, so the refusal can only come from its name.
    QVERIFY(CanEnterFolder(host, folder));
    QVERIFY(!CanUseTempFolder(host, folder));
}

void TestSettingsFile::stripSpaces_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stripped");
    QTest::newRow("both kinds") << QStringLiteral("a b\u3000c") << "abc";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("only spaces") << QStringLiteral("  \u3000 \u3000") << "";
    // Only U+0020 and U+3000 are removed. The tab, the no-break space and the line feed stay, and
    // so do the full-width letters.
    QTest::newRow("others kept in order")
        << QStringLiteral("\tＮ　o\u00a0r\n") << QStringLiteral("\tＮo\u00a0r\n");
}

void TestSettingsFile::stripSpaces() {
    QFETCH(QString, text);
    QFETCH(QString, stripped);
    QCOMPARE(StripSpaces(text), stripped);
}

void TestSettingsFile::deleteChars_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("result");
    // Positions count from 1: starting at 3, two characters are c and d, which leaves "abef".
    QTest::newRow("middle") << "abcdef" << 3 << 2 << "abef";
    QTest::newRow("last") << "abc" << 3 << 1 << "ab";
    QTest::newRow("first") << "abc" << 1 << 1 << "bc";
    QTest::newRow("all") << "abc" << 1 << 3 << "";
    QTest::newRow("none") << "abc" << 2 << 0 << "abc";
    // The position just behind the last character, here 4, is allowed as long as nothing is to be
    // deleted there.
    QTest::newRow("none after the end") << "abc" << 4 << 0 << "abc";
    QTest::newRow("ideographic") << QStringLiteral("ａ　ｂ") << 2 << 1 << QStringLiteral("ａｂ");
}

void TestSettingsFile::deleteChars() {
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(int, count);
    QFETCH(QString, result);
    QCOMPARE(DeleteChars(text, position, count), result);
}

void TestSettingsFile::deleteCharsRejectsArgumentsOutsideTheText_data() {
    constexpr int max = std::numeric_limits<std::int32_t>::max();
    constexpr int min = std::numeric_limits<std::int32_t>::min();
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("count");
    QTest::newRow("position 0") << "abc" << 0 << 1;
    // The smallest 32-bit value must be refused before 1 is subtracted from it, since that would
    // overflow; a count of 0 does not excuse the position.
    QTest::newRow("negative position") << "abc" << min << 0;
    QTest::newRow("negative count") << "abc" << 2 << -1;
    // Positions 3 and 4 are asked for but the text ends at 3. The call is refused as a whole and
    // does not delete just the part that exists.
    QTest::newRow("past the end") << "abc" << 3 << 2;
    // 5 is one beyond the last permitted start of 4 for three characters, so even an empty
    // deletion is refused.
    QTest::newRow("start past the end") << "abc" << 5 << 0;
    QTest::newRow("empty text") << "" << 1 << 1;
    // In 32 bits the sum of both would wrap around to -2 and look as if it lay before the end, so
    // the bounds check must not rely on such an addition.
    QTest::newRow("sum beyond 32 bits") << "abc" << max << max;
}

void TestSettingsFile::deleteCharsRejectsArgumentsOutsideTheText() {
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(int, count);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, DeleteChars(text, position, count));
}

// Runs without a graphical application, which is enough because messages are collected by the host
// and no window is opened. The include below brings in the generated code that Q_OBJECT needs for
// a class defined in a source file.
QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settings_file.moc"
