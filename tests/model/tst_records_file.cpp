/*
 * Tests how the game's records are loaded from Sorobina.dat and saved back on exit, against real
 * folders but through a scripted host that logs each step, shows no real message boxes and can be
 * told to fail an operation. Expected file contents come from a separate encoder kept here, so an
 * error in the game's own layout cannot cancel itself out between writing and reading. A save goes
 * into the temporary folder, writes Sorobina.bak, copies it over the records file, removes the
 * backup, returns to the application folder and ends the program. The cases pin that order, the
 * Abort, Retry and Ignore answers, and what stays on disk after a failure.
 */
#include "host/scripted_host.h"
#include "model/game_state.h"
#include "model/records_file.h"
#include "model/settings_file.h"
#include "support/disk_fixtures.h"
#include "support/host_expectations.h"
#include "support/test_files.h"
#include "support/test_game.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

using namespace sorobina;
using namespace sorobina::testing;

namespace {

// Three modes of 20 ranks and 3 levels give 180 entries of 9 bytes each: 3 * 20 * 3 * 9 = 1620.
constexpr int ImageSize = 1620;

// The records file of a table, laid out here from the file format alone.
QByteArray ImageOf(const RecordTable& table) {
    QByteArray image(ImageSize, '\0');
    for (int m = 0; m < 3; ++m) {
        for (int r = 1; r <= 20; ++r) {
            for (int L = 1; L <= 3; ++L) {
                const RecordEntry& e = table.at(static_cast<GameMode>(m), L, r);
                // Level varies fastest, then rank, then mode, so a rank spans 27 bytes and a mode
                // 540. The last entry, mode 2, rank 20, level 3, starts at 1080 + 513 + 18 = 1611,
                // and its ninth byte is 1619, the end of the image.
                const int at = 540 * m + 27 * (r - 1) + 9 * (L - 1);
                // Going through unsigned keeps the shifts below plain bit moves even for a
                // negative score. The high byte goes first, so 433 is stored as 00 00 01 B1.
                const auto score = static_cast<std::uint32_t>(e.Score);
                image[at] = static_cast<char>(score >> 24);
                image[at + 1] = static_cast<char>(score >> 16);
                image[at + 2] = static_cast<char>(score >> 8);
                image[at + 3] = static_cast<char>(score);
                for (int j = 0; j < 4; ++j)
                    image[at + 4 + j] = static_cast<char>(e.Name[j]);
                // The ninth byte closes the entry; there is no padding before the next one.
                image[at + 8] = static_cast<char>(e.RangeIndex);
            }
        }
    }
    return image;
}

// A table whose names run through every byte value; scores cycle through the given ones.
RecordTable Pattern(const QList<qint64>& scores, int shift) {
    // The loops run in file order, so i is also the entry's index in the image and its bytes start
    // at 9 * i.
    RecordTable table;
    int i = 0;
    for (int m = 0; m < 3; ++m) {
        for (int r = 1; r <= 20; ++r) {
            for (int L = 1; L <= 3; ++L, ++i) {
                RecordEntry& e = table.at(static_cast<GameMode>(m), L, r);
                e.Score = static_cast<std::int32_t>(scores[i % scores.size()]);
                // i goes up to 179, so 4 * i + j covers 0 to 719 and wraps through all 256 byte
                // values more than twice. The names thus include zero bytes and bytes above 127,
                // which a text conversion on the way would damage.
                for (int j = 0; j < 4; ++j)
                    e.Name[j] = static_cast<std::uint8_t>(4 * i + j + shift);
                e.RangeIndex = static_cast<std::uint8_t>(i + shift);
            }
        }
    }
    return table;
}

// Message lines are parted by a bare carriage return, which is why the tests split the text at
// '\r' to get at a single line.
QString Lines(const QStringList& lines) {
    return lines.join(QLatin1Char('\r'));
}

// The reason is the second of six lines; the third is empty and the last three explain the
// buttons. The whole text is compared, so a change of wording in the game must be made here too.
QString ReadFailure(const QString& why) {
    return Lines({"記録を読み込むことができませんでした。", why, "",
                  "[中止]－プログラムの起動を中止する", "[再試行]－再度読み込みを行う",
                  "[無視]－記録を初期化して起動する"});
}

// Same shape as the read message, but the buttons mean other things: here Abort goes back to the
// game and Ignore ends it without saving, while on reading Abort ends it and Ignore carries on
// with initialised records.
QString WriteFailure(const QString& why) {
    return Lines({"記録を書き込むことができませんでした。", why, "",
                  "[中止]－書き込みを中止して Sorobina に戻る", "[再試行]－再度書き込みを行う",
                  "[無視]－記録を書き込まないで終了する"});
}

// What stands in the way of a save. The switch in writeFailure sets most of them up, some with
// real file modes or attributes and others by a scripted failure; RecordsAreAFolder is arranged
// before the switch.
enum class Obstacle {
    RecordsAreAFolder,
    ReadOnlyRecords,
    ImmutableRecords,
    ReadOnlyApplicationFolder,
    TemporaryFolderGone,
    DefaultFolderTakenOver,
    NegativeScore,
    BackupWriteFails,
    CopyFails,
};

} // namespace

// Both enums are used as columns of test data, which travel as QVariant and so need a metatype.
// The macro specialises a Qt template and has to stand outside any namespace.
Q_DECLARE_METATYPE(Obstacle)
Q_DECLARE_METATYPE(ScriptedHost::Op)

class TestRecordsFile : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before and cleanup after each data row, not once per test function, so no
    // row sees the files of the one before.
    void init();
    void cleanup();

    // Qt Test runs the private slots as tests; a slot whose name ends in _data fills the rows for
    // the slot of the same name without the suffix.
    void readFromWhereItIsWrittenWhenMissingHere_data();
    void readFromWhereItIsWrittenWhenMissingHere();
    void roundTrip_data();
    void roundTrip();
    void builtInImage_data();
    void builtInImage();
    void wholeBuiltInFile();

    void noRecordsFile_data();
    void noRecordsFile();
    void readFailure_data();
    void readFailure();
    void retryReadsAgainWithoutProbing();
    void retryThenIgnore();
    void abortEndsWithoutWriting();
    void longerFileKeepsOnlyTheImage();

    void writeFailure_data();
    void writeFailure();
    void retry_data();
    void retry();
    void abortReturnsWithTheTableInMemory();
    void removingTheBackupMayFail();
    void leftoverLongerBackup();
    void recordsPath_data();
    void recordsPath();
    void temporaryFolderIsTheApplicationFolder();
    void relativeTemporaryFolderAfterAnAbort();
    void fullFileSystem_data();
    void fullFileSystem();

private:
    GameState StateWith(const RecordTable& table) const;
    ScriptedHost MakeHost() const;
    QStringList Placed(QStringList lines) const;

    // Owns the folders on disk; app_ and temp_ are paths inside it and mean nothing once it is
    // reset.
    std::unique_ptr<WorkFolder> dir_;
    QString app_;
    QString temp_;
};

// Makes a new folder pair with app as the current one, so a bare Sorobina.dat and the file in the
// application folder are the same unless a test starts elsewhere.
void TestRecordsFile::init() {
    dir_ = std::make_unique<WorkFolder>(QStringList{"app", "tmp"}, "app");
    QVERIFY(dir_->isValid());
    app_ = dir_->filePath("app");
    temp_ = dir_->filePath("tmp");
}

// Runs after failed and skipped rows too, so it cannot count on the test having restored anything.
// The outer folder comes first because the two inside cannot be reached while it is closed.
// Permissions are added to those present, and dir_ is reset last, when removal can succeed.
void TestRecordsFile::cleanup() {
    // Some cases close folders to their owner; an ordinary user could not remove them then.
    for (const QString& folder : {dir_->path(), app_, temp_})
        QFile::setPermissions(folder, QFile::permissions(folder) | QFile::ReadOwner |
                                          QFile::WriteOwner | QFile::ExeOwner);
    dir_.reset();
}

// Always points the temporary folder at this row's own tmp; a test that needs another one
// overwrites it afterwards.
GameState TestRecordsFile::StateWith(const RecordTable& table) const {
    GameState state;
    state.records = table;
    state.settings.TempFolder = temp_;
    return state;
}

// The application folder is where a save puts the records, whatever the current folder is at the
// time.
ScriptedHost TestRecordsFile::MakeHost() const {
    ScriptedHost host;
    host.appFolder = app_;
    return host;
}

// Each row leaves the player's records in the application folder and varies what the current
// folder holds. Anything at all under the name there, even a broken link, stops the search from
// going on to the application folder.
void TestRecordsFile::readFromWhereItIsWrittenWhenMissingHere_data() {
    QTest::addColumn<QString>("here"); // what stands at the name in the current folder
    QTest::addColumn<QString>("read"); // "app", "here" or "built-in"
    QTest::newRow("nothing") << ""
                             << "app";
    QTest::newRow("a file") << "file"
                            << "here";
    QTest::newRow("a folder") << "folder"
                              << "built-in";
    QTest::newRow("a dangling link") << "link"
                                     << "built-in";
}

// Started from another folder, the game once read no records and wrote the built-in ones over
// the player's own at 終了: it reads the records where it writes them when the name is missing
// where it was started; a file there is read as ever, anything else there is no records file.
void TestRecordsFile::readFromWhereItIsWrittenWhenMissingHere() {
    QFETCH(QString, here);
    QFETCH(QString, read);
    // The two tables differ from each other, from the built-in records and from the table already
    // in the state, so the comparison at the end tells which source was really used and that the
    // old table was replaced.
    const RecordTable mine = Pattern({1000, 2000}, 3);
    const RecordTable elsewhere = Pattern({500}, 1);
    QVERIFY(Put(app_ + "/Sorobina.dat", ImageOf(mine)));
    // A second work folder, which takes over as the current one; from here on the bare name
    // Sorobina.dat refers to it and no longer to app.
    const WorkFolder started(QStringList{"started"}, "started");
    QVERIFY(started.isValid());
    if (here == "file")
        QVERIFY(Put("Sorobina.dat", ImageOf(elsewhere)));
    if (here == "folder")
        QVERIFY(QDir().mkdir("Sorobina.dat"));
    std::error_code linked;
    // The target is never created. A plain existence test follows the link and reports the name as
    // missing, so this row tells a truly free name from one that is taken by something unreadable.
    if (here == "link")
        std::filesystem::create_symlink(started.filePath("gone").toStdWString(), L"Sorobina.dat",
                                        linked);
    // Stays unset in the rows that make no link, so they are never skipped here.
    if (linked)
        QSKIP(qPrintable("Cannot make a link here: " + QString::fromStdString(linked.message())));
    ScriptedHost host = MakeHost();
    GameState state = StateWith(Pattern({7}, 0));

    // Ends reports whether the call ended the program through the host; loading must return
    // normally in this case.
    QVERIFY(!Ends([&] { LoadRecords(host, state); }));

    QVERIFY(host.messages.empty());
    QVERIFY(state.records == (read == "app" ? mine : read == "here" ? elsewhere : BuiltIn()));
}

// The extremes of a non-negative 32-bit score, then values on both sides of each byte boundary:
// 255 and 256, 65535 and 65536, 16777215 and 16777216. Swapped or dropped bytes would show in at
// least one of them. The shifts move the name bytes along so that they differ between rows.
void TestRecordsFile::roundTrip_data() {
    QTest::addColumn<QList<qint64>>("scores");
    QTest::addColumn<int>("shift");
    QTest::newRow("all 0") << QList<qint64>{0} << 0;
    QTest::newRow("all 2147483647") << QList<qint64>{2147483647} << 76;
    QTest::newRow("every byte place")
        << QList<qint64>{1, 255, 256, 65535, 65536, 16777215, 16777216, 2130706432, 2147483647}
        << 200;
}

// The saved file is compared with the independent image before it is loaded again. Without that
// step, a writer and a reader that shared the same wrong layout would still agree.
void TestRecordsFile::roundTrip() {
    QFETCH(QList<qint64>, scores);
    QFETCH(int, shift);
    const RecordTable table = Pattern(scores, shift);
    ScriptedHost host = MakeHost();
    GameState saved = StateWith(table);
    QVERIFY(Ends([&] { SaveRecordsAndExit(host, saved); }));

    QVERIFY(host.messages.empty());
    QCOMPARE(Contents(app_ + "/Sorobina.dat"), ImageOf(table));
    // The backup goes only once the records file is complete.
    QCOMPARE(host.journal, (QStringList{"cd " + temp_, "write Sorobina.bak",
                                        "copy Sorobina.bak -> " + app_ + "/Sorobina.dat",
                                        "remove Sorobina.bak", "cd " + app_, "end"}));
    QVERIFY(Entries(temp_).isEmpty());
    QCOMPARE(host.currentDirectory(), app_);

    // A new host and a new state, so nothing of the first half can leak into the loaded table.
    ScriptedHost again = MakeHost();
    GameState loaded;
    QVERIFY(!Ends([&] { LoadRecords(again, loaded); }));
    QVERIFY(again.messages.empty());
    QVERIFY(loaded.records == table);
}

// Positions count from 1: 1 + 540 * mode + 27 * (rank - 1) + 9 * (level - 1). Contest rank 2,
// level 3 is thus 1 + 1080 + 27 + 18 = 1126. Contest scores grow with the rank, while those of the
// other two modes fall or tie.
void TestRecordsFile::builtInImage_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("score");
    QTest::newRow("Normal 1, level 1") << 1 << 4;
    QTest::newRow("Normal 5, level 1 ties with 1") << 109 << 4;
    QTest::newRow("Normal 6, level 1") << 136 << 3;
    QTest::newRow("Normal 20, level 1") << 514 << 1;
    QTest::newRow("Normal 1, level 3") << 19 << 14;
    QTest::newRow("Normal 20, level 3") << 532 << 3;
    QTest::newRow("Survival 1, level 1") << 541 << 433;
    QTest::newRow("Survival 20, level 1") << 1054 << 116;
    QTest::newRow("Survival 1, level 3") << 559 << 1100;
    QTest::newRow("Survival 20, level 3") << 1072 << 150;
    QTest::newRow("Contest 1, level 1") << 1081 << 2150;
    QTest::newRow("Contest 20, level 1") << 1594 << 5000;
    QTest::newRow("Contest 1, level 3") << 1099 << 6450;
    QTest::newRow("Contest 2, level 3") << 1126 << 6900;
    QTest::newRow("Contest 20, level 3") << 1612 << 15000;
}

void TestRecordsFile::builtInImage() {
    QFETCH(int, position);
    QFETCH(int, score);
    ScriptedHost host = MakeHost();
    GameState state = StateWith(BuiltIn());
    QVERIFY(Ends([&] { SaveRecordsAndExit(host, state); }));
    const QByteArray image = Contents(app_ + "/Sorobina.dat");
    QCOMPARE(image.size(), ImageSize);
    // Padding to eight hex digits gives the four score bytes, high byte first: 433 is 1b1, then
    // 000001b1, then 00 00 01 B1. The name is four characters with a trailing space, and the range
    // index is 5.
    const QByteArray expected =
        QByteArray::fromHex(QByteArray::number(score, 16).rightJustified(8, '0')) +
        QByteArray("QRW ") + char(5);
    // Back to an offset from 0. Comparing spaced hex makes a mismatch readable in the test log, as
    // raw bytes would not be.
    QCOMPARE(image.mid(position - 1, 9).toHex(' '), expected.toHex(' '));
}

// Works out all 180 entries from formulas, where builtInImage checks chosen ones against fixed
// numbers. Bytes are appended in file order, so no offsets are needed and a misplaced entry shows
// as a difference.
void TestRecordsFile::wholeBuiltInFile() {
    QByteArray expected;
    for (int m = 0; m < 3; ++m) {
        for (int r = 1; r <= 20; ++r) {
            for (int L = 1; L <= 3; ++L) {
                // Formulas for Normal, Survival and Contest, picked by m. Normal divides in
                // integers: rank 6, level 1 gives 76 / 20 = 3. Survival divides in floating point
                // and drops the fraction before 100 is added: rank 1, level 1 gives 333.33, then
                // 333, then 433. Doing the division in integers would give 400 instead.
                const qint64 scores[] = {(25 - r) * 4 * L / 20,
                                         static_cast<qint64>((21 - r) * 10 * L / 60.0 * 100) + 100,
                                         150 * L * r + 2000 * L};
                const auto s = static_cast<quint32>(scores[m]);
                expected += char(s >> 24);
                expected += char(s >> 16);
                expected += char(s >> 8);
                expected += char(s);
                expected += "QRW ";
                expected += char(5);
            }
        }
    }
    ScriptedHost host = MakeHost();
    GameState state = StateWith(BuiltIn());
    QVERIFY(Ends([&] { SaveRecordsAndExit(host, state); }));
    QCOMPARE(Contents(app_ + "/Sorobina.dat"), expected);
}

// A missing file and a folder under its name are both treated as a first start, not as a failure.
void TestRecordsFile::noRecordsFile_data() {
    QTest::addColumn<bool>("folder");
    QTest::newRow("missing") << false;
    QTest::newRow("a folder of that name") << true;
}

void TestRecordsFile::noRecordsFile() {
    QFETCH(bool, folder);
    if (folder)
        QVERIFY(QDir().mkdir(app_ + "/Sorobina.dat"));
    ScriptedHost host = MakeHost();
    GameState state = StateWith(Pattern({7}, 0));
    QVERIFY(!Ends([&] { LoadRecords(host, state); }));
    QVERIFY(host.messages.empty());
    // One probe and no read: a folder must be recognised before anything tries to open it, or the
    // player would get an error message.
    QCOMPARE(host.journal, QStringList{"probe Sorobina.dat"});
    QVERIFY(state.records == BuiltIn());
}

// A first score byte of 128 or more sets the sign bit, so the value exceeds 2147483647 and no
// longer fits a score. The offsets 0, 540 and 1611 are the first entry, the first one of the
// second mode and the very last one. A file one byte short must be refused as well, not filled up.
void TestRecordsFile::readFailure_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("why");
    const QByteArray good = ImageOf(Pattern({2147483647, 5}, 3));
    QByteArray first = good;
    first[0] = char(0x80);
    QByteArray survival = good;
    survival[540] = char(0x80);
    QByteArray last = good;
    last[1611] = char(0xFF);
    QTest::newRow("first score byte 128") << first << "Overflow";
    QTest::newRow("first Survival score byte 128") << survival << "Overflow";
    QTest::newRow("last score byte 255") << last << "Overflow";
    QTest::newRow("1619 bytes") << good.left(1619) << "File too short: 1619 of 1620 bytes";
    QTest::newRow("empty") << QByteArray() << "File too short: 0 of 1620 bytes";
}

// Ignore starts the game with the built-in records throughout. In the row with the bad last score
// 179 entries are readable, yet none of them may remain in the table. The damaged file itself is
// left as it was.
void TestRecordsFile::readFailure() {
    QFETCH(QByteArray, file);
    QFETCH(QString, why);
    QVERIFY(Put(app_ + "/Sorobina.dat", file));
    ScriptedHost host = MakeHost();
    host.answers = {MessageAnswer::Ignore};
    GameState state;
    QVERIFY(!Ends([&] { LoadRecords(host, state); }));
    QCOMPARE(host.messages.size(), 1u);
    QCOMPARE(host.messages[0].text, ReadFailure(why));
    QCOMPARE(host.messages[0].text.split('\r').at(1), why);
    QCOMPARE(host.messages[0].icon, MessageIcon::Error);
    QCOMPARE(host.messages[0].buttons, MessageButtons::AbortRetryIgnore);
    QCOMPARE(host.journal, (QStringList{"probe Sorobina.dat", "read Sorobina.dat", "message"}));
    QVERIFY(state.records == BuiltIn());
    QCOMPARE(Contents(app_ + "/Sorobina.dat"), file);
}

void TestRecordsFile::retryReadsAgainWithoutProbing() {
    const RecordTable table = Pattern({123456}, 9);
    QVERIFY(Put(app_ + "/Sorobina.dat", ImageOf(table)));
    ScriptedHost host = MakeHost();
    // The failure applies to the next read and then is used up, so the second attempt reads the
    // intact file.
    host.failNext(ScriptedHost::Op::ReadFile, "Input/output error");
    host.answers = {MessageAnswer::Retry};
    GameState state;
    QVERIFY(!Ends([&] { LoadRecords(host, state); }));
    QCOMPARE(host.messages.size(), 1u);
    QCOMPARE(host.messages[0].text, ReadFailure("Input/output error"));
    // Retry goes back to the read, not to the probe. Probing again could take a file that had
    // vanished in the meantime for a first start.
    QCOMPARE(host.journal, (QStringList{"probe Sorobina.dat", "read Sorobina.dat", "message",
                                        "read Sorobina.dat"}));
    QVERIFY(state.records == table);
}

// Here the damage is in the file itself, so Retry meets it again and a second message must follow.
// Offset 27 is the first score byte of mode 0, rank 2, level 1.
void TestRecordsFile::retryThenIgnore() {
    QByteArray file = ImageOf(Pattern({1}, 0));
    file[27] = char(0x90);
    QVERIFY(Put(app_ + "/Sorobina.dat", file));
    ScriptedHost host = MakeHost();
    host.answers = {MessageAnswer::Retry, MessageAnswer::Ignore};
    GameState state;
    QVERIFY(!Ends([&] { LoadRecords(host, state); }));
    QCOMPARE(host.messages.size(), 2u);
    QCOMPARE(host.messages[1].text, ReadFailure("Overflow"));
    QCOMPARE(host.journal, (QStringList{"probe Sorobina.dat", "read Sorobina.dat", "message",
                                        "read Sorobina.dat", "message"}));
    QVERIFY(state.records == BuiltIn());
}

void TestRecordsFile::abortEndsWithoutWriting() {
    QByteArray file = ImageOf(Pattern({1}, 0));
    // First byte of the third mode, so two whole modes have been readable before the failure.
    file[1080] = char(0x80);
    QVERIFY(Put(app_ + "/Sorobina.dat", file));
    ScriptedHost host = MakeHost();
    host.answers = {MessageAnswer::Abort};
    GameState state = StateWith(RecordTable{});
    QVERIFY(Ends([&] { LoadRecords(host, state); }));
    QCOMPARE(host.messages.size(), 1u);
    QCOMPARE(host.journal,
             (QStringList{"probe Sorobina.dat", "read Sorobina.dat", "message", "end"}));
    // Neither a backup nor a new records file may appear: writing on the way out would replace the
    // player's damaged but perhaps recoverable file.
    QCOMPARE(Entries(app_), QStringList{"Sorobina.dat"});
    QVERIFY(Entries(temp_).isEmpty());
    QCOMPARE(Contents(app_ + "/Sorobina.dat"), file);
}

// Extra bytes after the first 1620 are no error. They are also not carried over: the next save
// brings the file back to exactly the image size.
void TestRecordsFile::longerFileKeepsOnlyTheImage() {
    const RecordTable table = Pattern({99, 2147483647}, 1);
    QVERIFY(Put(app_ + "/Sorobina.dat", ImageOf(table) + QByteArray(100, char(0xFF))));
    ScriptedHost host = MakeHost();
    GameState state = StateWith(RecordTable{});
    QVERIFY(!Ends([&] { LoadRecords(host, state); }));
    QVERIFY(host.messages.empty());
    QVERIFY(state.records == table);

    QVERIFY(Ends([&] { SaveRecordsAndExit(host, state); }));
    QCOMPARE(Contents(app_ + "/Sorobina.dat"), ImageOf(table));
}

// The braces are filled in by writeFailure, since the folders of a row do not exist yet when the
// rows are made. The empty reason belongs to the missing temporary folder, whose text is put
// together in the switch.
void TestRecordsFile::writeFailure_data() {
    QTest::addColumn<Obstacle>("obstacle");
    // The system's reason and the file or folder it is about; {app} is the application folder,
    // {denied} the system's own words for a refused access.
    QTest::addColumn<QString>("why");
    QTest::newRow("records file replaced by a folder")
        << Obstacle::RecordsAreAFolder << "Not a regular file: {app}/Sorobina.dat";
    QTest::newRow("read-only records file")
        << Obstacle::ReadOnlyRecords << "{denied}: {app}/Sorobina.dat";
    QTest::newRow("immutable records file")
        << Obstacle::ImmutableRecords << "Operation not permitted: {app}/Sorobina.dat";
    QTest::newRow("read-only application folder")
        << Obstacle::ReadOnlyApplicationFolder << "{denied}: {app}/Sorobina.dat";
    QTest::newRow("temporary folder gone") << Obstacle::TemporaryFolderGone << "";
    // ">>" named a folder of the player's own when the settings were read; it is checked again.
    QTest::newRow("default temporary folder no longer the player's")
        << Obstacle::DefaultFolderTakenOver << "Not a folder of the player's own: {temp}";
    QTest::newRow("negative score") << Obstacle::NegativeScore << "Overflow";
    QTest::newRow("backup cannot be written")
        << Obstacle::BackupWriteFails << "No space left on device";
    QTest::newRow("copy fails") << Obstacle::CopyFails << "Text file busy";
}

void TestRecordsFile::writeFailure() {
    QFETCH(Obstacle, obstacle);
    QFETCH(QString, why);
    // Separators are changed once the paths are in place and before the system's own words are
    // inserted, so a slash in those words would be left alone.
    why.replace("{app}", app_).replace("{temp}", temp_).replace('/', QDir::separator());
    why.replace("{denied}", AccessDeniedDescription());
    const QString records = app_ + "/Sorobina.dat";
    const QByteArray old = ImageOf(Pattern({42}, 17));
    // The file inside lets the test prove later that the folder was neither emptied nor replaced.
    if (obstacle == Obstacle::RecordsAreAFolder)
        QVERIFY(QDir().mkdir(records) && Put(records + "/kept", "kept"));
    else
        QVERIFY(Put(records, old));

    RecordTable table = Pattern({1000, 2000}, 5);
    ScriptedHost host = MakeHost();
    GameState state = StateWith(table);
    std::optional<Immutable> immutable;
    std::optional<AsOrdinaryUser> user;
    switch (obstacle) {
    // Both cases rely on file modes, which root is not bound by, so the save has to run as an
    // ordinary user. That user must still be able to reach the work folder, or the save would fail
    // for another reason than the one under test.
    case Obstacle::ReadOnlyRecords:
    case Obstacle::ReadOnlyApplicationFolder: {
        if (const QString reason = NoReadOnlyFolders();
            obstacle == Obstacle::ReadOnlyApplicationFolder && !reason.isNull())
            QSKIP(qPrintable(reason));
        if (!ReachableByOthers(dir_->path()))
            QSKIP("The temporary folder cannot be opened to an ordinary user");
        const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                         QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                         QFile::WriteOther | QFile::ExeOther;
        const auto readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        const auto enter = readOnly | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
        QVERIFY(QFile::setPermissions(dir_->path(), enter | QFile::WriteOwner));
        // The temporary folder is open to everyone, so writing the backup succeeds and the refusal
        // comes from the records side.
        QVERIFY(QFile::setPermissions(temp_, all));
        if (obstacle == Obstacle::ReadOnlyRecords) {
            QVERIFY(QFile::setPermissions(app_, all));
            QVERIFY(QFile::setPermissions(records, readOnly));
        } else {
            // The folder may be entered and listed but not changed, while the records file in it
            // stays writable. A refusal can then come from the folder alone.
            QVERIFY(QFile::setPermissions(app_, enter));
            QVERIFY(QFile::setPermissions(
                records, all & ~(QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther)));
        }
        // Comes after all the mode changes, because the ordinary user would not be allowed to make
        // them.
        user.emplace();
        if (!user->active())
            QSKIP(qPrintable("Cannot drop root to test file modes: " + user->why()));
        break;
    }
    case Obstacle::ImmutableRecords:
        immutable.emplace(records);
        if (!immutable->set())
            QSKIP(qPrintable("No immutable attribute here: " + immutable->why()));
        break;
    case Obstacle::TemporaryFolderGone:
        // A path that was never created. The reason is built here because it names a folder known
        // only now.
        state.settings.TempFolder = dir_->filePath("gone");
        why = MissingFolderDescription() + ": " + state.settings.TempFolder;
        break;
    case Obstacle::DefaultFolderTakenOver:
        // Making the chosen folder equal to the default one brings in the renewed check of the
        // default folder, which is then scripted to refuse.
        host.defaultTemp = state.settings.TempFolder;
        host.failNext(ScriptedHost::Op::DefaultTempFolder, why);
        break;
    case Obstacle::NegativeScore:
        // The last entry of the image, so 179 good ones come before it. The copy in table is
        // refreshed because the state must still hold the -1 after the failed save.
        state.records.at(GameMode::Contest, 3, 20).Score = -1;
        table = state.records;
        break;
    case Obstacle::BackupWriteFails:
        host.failNext(ScriptedHost::Op::WriteFile, why);
        break;
    case Obstacle::CopyFails:
        host.failNext(ScriptedHost::Op::CopyFile, why);
        break;
    case Obstacle::RecordsAreAFolder:
        break;
    }
    host.answers = {MessageAnswer::Ignore};

    QVERIFY(Ends([&] { SaveRecordsAndExit(host, state); }));

    QCOMPARE(host.messages.size(), 1u);
    const QStringList lines = host.messages[0].text.split('\r');
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines[1], why);
    // lines[1] has just been checked, so this comparison covers the fixed lines around it.
    QCOMPARE(host.messages[0].text, WriteFailure(lines[1]));
    QCOMPARE(host.messages[0].icon, MessageIcon::Error);
    QCOMPARE(host.messages[0].buttons, MessageButtons::AbortRetryIgnore);
    // Ignore ends at once: nothing tidied, nothing saved.
    QCOMPARE(host.journal.mid(host.journal.size() - 2), (QStringList{"message", "end"}));
    QVERIFY(state.records == table);
    if (obstacle == Obstacle::RecordsAreAFolder) {
        QVERIFY(QFileInfo(records).isDir());
        QCOMPARE(Contents(records + "/kept"), QByteArray("kept"));
    } else {
        QCOMPARE(Contents(records), old);
    }
    // The records file must be alone in its folder, so a half-made copy beside it would be
    // noticed.
    QCOMPARE(Entries(app_), QStringList{"Sorobina.dat"});
    // In these two cases the failure comes before a backup exists. A failed copy is different: the
    // backup is already written by then and Ignore does not remove it.
    if (obstacle == Obstacle::NegativeScore || obstacle == Obstacle::BackupWriteFails)
        QVERIFY(Entries(temp_).isEmpty());
}

// The folders of a test are made only once its data row is chosen: rows name them <app>, <tmp>.
QStringList TestRecordsFile::Placed(QStringList lines) const {
    // Takes a copy of the lines and returns it changed; text without the markers passes through as
    // it is.
    lines.replaceInStrings("<app>", app_);
    lines.replaceInStrings("<tmp>", temp_);
    return lines;
}

// Shows where Retry picks up again. A failed change of folder or a failed backup write is repeated
// itself, but a failed copy goes back to writing the backup and does not change folder again.
void TestRecordsFile::retry_data() {
    QTest::addColumn<ScriptedHost::Op>("op");
    QTest::addColumn<QStringList>("journal");
    const QString copy = "copy Sorobina.bak -> <app>/Sorobina.dat";
    const QStringList done = {"remove Sorobina.bak", "cd <app>", "end"};
    QTest::newRow("temporary folder")
        << ScriptedHost::Op::SetCurrentDirectory
        << QStringList{"cd <tmp>", "message", "cd <tmp>", "write Sorobina.bak", copy} + done;
    QTest::newRow("backup") << ScriptedHost::Op::WriteFile
                            << QStringList{"cd <tmp>", "write Sorobina.bak", "message",
                                           "write Sorobina.bak", copy} +
                                   done;
    QTest::newRow("copy") << ScriptedHost::Op::CopyFile
                          << QStringList{"cd <tmp>", "write Sorobina.bak", copy,
                                         "message",  "write Sorobina.bak", copy} +
                                 done;
}

void TestRecordsFile::retry() {
    QFETCH(ScriptedHost::Op, op);
    QFETCH(QStringList, journal);
    QVERIFY(Put(app_ + "/Sorobina.dat", ImageOf(Pattern({3}, 3))));
    // The old backup has exactly the size of the image, so a length check would not tell them
    // apart; if it were copied by mistake, the contents of the records file would show it.
    QVERIFY(Put(temp_ + "/Sorobina.bak", QByteArray(ImageSize, 'x')));
    const RecordTable table = Pattern({77, 0}, 8);
    ScriptedHost host = MakeHost();
    host.failNext(op, "Resource temporarily unavailable");
    host.answers = {MessageAnswer::Retry};
    GameState state = StateWith(table);
    QVERIFY(Ends([&] { SaveRecordsAndExit(host, state); }));
    QCOMPARE(host.messages.size(), 1u);
    QCOMPARE(host.messages[0].text, WriteFailure("Resource temporarily unavailable"));
    QCOMPARE(host.journal, Placed(journal));
    QCOMPARE(Contents(app_ + "/Sorobina.dat"), ImageOf(table));
    QVERIFY(Entries(temp_).isEmpty());
}

void TestRecordsFile::abortReturnsWithTheTableInMemory() {
    const QByteArray old = ImageOf(Pattern({3}, 3));
    QVERIFY(Put(app_ + "/Sorobina.dat", old));
    const RecordTable table = Pattern({5, 6, 7}, 4);
    ScriptedHost host = MakeHost();
    host.failNext(ScriptedHost::Op::CopyFile, "Text file busy");
    host.answers = {MessageAnswer::Abort};
    GameState state = StateWith(table);
    // Abort gives control back to the game. The current folder stays the temporary one and the
    // finished backup stays in it, since both are tidied only on the way to a completed exit.
    QVERIFY(!Ends([&] { SaveRecordsAndExit(host, state); }));
    QVERIFY(!host.ended);
    QCOMPARE(host.messages.size(), 1u);
    QVERIFY(state.records == table);
    QCOMPARE(host.currentDirectory(), temp_);
    QCOMPARE(Contents(temp_ + "/Sorobina.bak"), ImageOf(table));
    QCOMPARE(Contents(app_ + "/Sorobina.dat"), old);

    // The player may leave again later; the second save starts from the beginning.
    host.journal.clear();
    // The scripted failure and the Abort are used up, so this save runs through. It starts with
    // the change of folder although the temporary folder is already the current one.
    QVERIFY(Ends([&] { SaveRecordsAndExit(host, state); }));
    QCOMPARE(host.journal.first(), "cd " + temp_);
    QCOMPARE(Contents(app_ + "/Sorobina.dat"), ImageOf(table));
}

// By the time the backup is removed the records are complete, so a failure there brings no message
// and does not hold up the exit.
void TestRecordsFile::removingTheBackupMayFail() {
    ScriptedHost host = MakeHost();
    host.failNext(ScriptedHost::Op::RemoveFile, "Operation not permitted");
    GameState state = StateWith(BuiltIn());
    QVERIFY(Ends([&] { SaveRecordsAndExit(host, state); }));
    QVERIFY(host.messages.empty());
    QCOMPARE(host.journal.mid(host.journal.size() - 3),
             (QStringList{"remove Sorobina.bak", "cd " + app_, "end"}));
    QCOMPARE(Contents(app_ + "/Sorobina.dat"), ImageOf(BuiltIn()));
}

// Both old files are longer than 1620 bytes. If either were overwritten in place without being
// cut, its tail would remain and the comparison of the contents would fail.
void TestRecordsFile::leftoverLongerBackup() {
    QVERIFY(Put(temp_ + "/Sorobina.bak", QByteArray(4000, char(0xEE))));
    QVERIFY(Put(app_ + "/Sorobina.dat", QByteArray(3000, char(0x11))));
    const RecordTable table = Pattern({31337}, 2);
    ScriptedHost host = MakeHost();
    GameState state = StateWith(table);
    QVERIFY(Ends([&] { SaveRecordsAndExit(host, state); }));
    QCOMPARE(Contents(app_ + "/Sorobina.dat"), ImageOf(table));
    QVERIFY(Entries(temp_).isEmpty());
}

// The separator is added only when the folder does not already end in one; otherwise the second
// and third rows would give a doubled slash.
void TestRecordsFile::recordsPath_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("records");
    QTest::newRow("folder") << "<app>"
                            << "<app>/Sorobina.dat";
    QTest::newRow("folder with separator") << "<app>/"
                                           << "<app>/Sorobina.dat";
    QTest::newRow("root") << "/"
                          << "/Sorobina.dat";
}

void TestRecordsFile::recordsPath() {
    QFETCH(QString, folder);
    QFETCH(QString, records);
    ScriptedHost host = MakeHost();
    host.appFolder = Placed({folder}).first();
    // The copy is only recorded, so nothing lands in a real root.
    host.failNext(ScriptedHost::Op::CopyFile, "Permission denied");
    GameState state = StateWith(BuiltIn());
    // No answer is scripted for the message, and the save then returns without ending the program.
    // The journal holds the copy even though it failed, so the target path can still be checked.
    QVERIFY(!Ends([&] { SaveRecordsAndExit(host, state); }));
    QVERIFY(host.journal.contains("copy Sorobina.bak -> " + Placed({records}).first()));
}

// An Abort leaves the current directory in the temporary folder; a folder read as "sub" must
// still be found from there, or Retry and every later Exit could never succeed.
void TestRecordsFile::relativeTemporaryFolderAfterAnAbort() {
    QVERIFY(QDir().mkpath(app_ + "/sub"));
    QVERIFY(Put(app_ + "/Sorobina.ini", "temp=sub\r\n"));
    ScriptedHost host = MakeHost();
    GameState state = StateWith(Pattern({7}, 7));
    ReadSettings(host, state.settings);
    // The relative name is turned into a full path while the settings are read, which is what
    // makes it independent of later changes of the current folder.
    QCOMPARE(state.settings.TempFolder, QDir::toNativeSeparators(app_ + "/sub"));

    host.failNext(ScriptedHost::Op::CopyFile, "Text file busy");
    host.answers = {MessageAnswer::Abort};
    // Called without Ends because Abort makes it return; the current folder is now app/sub, where
    // a plain "sub" would lead to app/sub/sub.
    SaveRecordsAndExit(host, state);
    QCOMPARE(host.messages.size(), 1u);
    QVERIFY(Ends([&] { SaveRecordsAndExit(host, state); }));
    // Still the one message from the first attempt, so the second save met no error.
    QCOMPARE(host.messages.size(), 1u);
    QCOMPARE(Contents(app_ + "/Sorobina.dat"), ImageOf(state.records));
}

// Backup and records then lie side by side, and the usual steps must still work: the two names
// differ, so removing the backup leaves the new records file in place.
void TestRecordsFile::temporaryFolderIsTheApplicationFolder() {
    QVERIFY(Put(app_ + "/Sorobina.dat", ImageOf(Pattern({3}, 3))));
    const RecordTable table = Pattern({8}, 8);
    ScriptedHost host = MakeHost();
    GameState state = StateWith(table);
    state.settings.TempFolder = app_;
    QVERIFY(Ends([&] { SaveRecordsAndExit(host, state); }));
    QCOMPARE(host.journal, (QStringList{"cd " + app_, "write Sorobina.bak",
                                        "copy Sorobina.bak -> " + app_ + "/Sorobina.dat",
                                        "remove Sorobina.bak", "cd " + app_, "end"}));
    QCOMPARE(Entries(app_), QStringList{"Sorobina.dat"});
    QCOMPARE(Contents(app_ + "/Sorobina.dat"), ImageOf(table));
}

void TestRecordsFile::fullFileSystem_data() {
    QTest::addColumn<bool>("recordsOnIt");
    QTest::newRow("records file on it") << true;
    QTest::newRow("temporary folder on it") << false;
}

// A buffered write that hits a full disk must not pass for a saved file.
void TestRecordsFile::fullFileSystem() {
    QFETCH(bool, recordsOnIt);
    const QString full = recordsOnIt ? app_ : temp_;
    // Mounted before any file is put there, since a mount hides what the folder held before.
    SmallFileSystem fs(full, 8);
    if (!fs.mounted())
        QSKIP(qPrintable("Cannot mount a small file system: " + fs.why()));
    const QByteArray old = ImageOf(Pattern({3}, 3));
    // Written while there is still room, so that the old records exist and can be checked after
    // the failed save.
    QVERIFY(Put(app_ + "/Sorobina.dat", old));
    fs.fillUp();

    ScriptedHost host = MakeHost();
    host.answers = {MessageAnswer::Ignore};
    GameState state = StateWith(Pattern({4}, 4));
    QVERIFY(Ends([&] { SaveRecordsAndExit(host, state); }));

    QCOMPARE(host.messages.size(), 1u);
    // The description says which of the two folders ran out of space.
    const QString written = recordsOnIt ? app_ + "/Sorobina.dat" : temp_ + "/Sorobina.bak";
    QCOMPARE(host.messages[0].text,
             WriteFailure("No space left on device: " + QDir::toNativeSeparators(written)));
    // Even with the records file on the full disk the old contents survive, so the old file must
    // not be cut or overwritten before the new data is known to fit.
    QCOMPARE(Contents(app_ + "/Sorobina.dat"), old);
    // Apart from the filler nothing new may be left on the full disk: neither a partial copy
    // beside the records nor a partial backup in the temporary folder.
    const QStringList onFull =
        recordsOnIt ? QStringList{"filler", "Sorobina.dat"} : QStringList{"filler"};
    QCOMPARE(Entries(full), onFull);
}

// Runs without a GUI application, which is enough because messages go to the scripted host. The
// moc output is included below since the Q_OBJECT class is defined in a source file and not in a
// header.
QTEST_GUILESS_MAIN(TestRecordsFile)
#include "tst_records_file.moc"
