// Whatever a player may have as "Sorobina.dat" or "Sorobina.ini". Reading it at start-up ends
// with the message or the silent default that the game defines for it, never with a crash or a
// hang, and leaves the file exactly as it was; saving over it writes a whole new file or says
// that it could not.

#include "bad_file.h"
#include "host/disk.h"
#include "host/scripted_host.h"
#include "model/game_state.h"
#include "model/history_file.h"
#include "model/records_file.h"
#include "model/settings_file.h"
#include "records_image.h"
#include "support/disk_fixtures.h"
#include "support/host_expectations.h"
#include "support/test_files.h"
#include "support/test_game.h"

#include <QDir>
#include <QTest>
#include <memory>
#include <optional>
#include <random>

using namespace sorobina;
using namespace sorobina::hardening;
using namespace sorobina::testing;

namespace {

// A table that neither a file nor the built-in records give, to see that loading replaced it.
RecordTable Untouched() {
    // A negative score cannot come from a file, where a set top bit makes the whole load fail, and
    // so a load that leaves the table alone matches neither BuiltIn() nor Decode(bytes).
    RecordTable table;
    table.at(GameMode::Contest, 3, 20).Score = -7;
    return table;
}

QByteArray RandomBytes(std::mt19937& random, qsizetype size) {
    QByteArray bytes(size, '\0');
    // Each byte costs one draw from the generator, so with a fixed seed the content of a later
    // test row depends on how many bytes were drawn before it.
    for (char& c : bytes)
        c = static_cast<char>(random() & 0xFF);
    return bytes;
}

// Random bytes whose scores all fit: a table that loads.
QByteArray RandomImage(std::mt19937& random, qsizetype size) {
    QByteArray bytes = RandomBytes(random, size);
    // An entry is nine bytes long and starts with its score, high byte first; clearing the top bit
    // keeps the score at 2147483647 or less. A size of 20 has bytes 0 and 9 masked and stops
    // there, because 18 + 9 is past the end. Bytes after the table stay fully random.
    for (qsizetype at = 0; at + 9 <= std::min<qsizetype>(size, ImageSize); at += 9)
        bytes[at] = static_cast<char>(bytes[at] & 0x7F);
    return bytes;
}

// The check macros return from this helper alone, not from the test that called it. A caller that
// has to stop after a failure asks QTest::currentTestFailed(), as randomRecords() does.
void CheckReadFailureMessage(const ScriptedHost& host) {
    // Has to come first: front() on an empty list of messages would be undefined.
    QCOMPARE(host.messages.size(), std::size_t{1});
    const ScriptedHost::ShownMessage& shown = host.messages.front();
    QCOMPARE(shown.icon, MessageIcon::Error);
    QCOMPARE(shown.buttons, MessageButtons::AbortRetryIgnore);
    // The lines are parted by a bare CR. With CR LF each later line would start with a line feed
    // and the comparisons below would fail. The count is checked before the lines are indexed.
    const QStringList lines = shown.text.split(QLatin1Char('\r'));
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines[0], QStringLiteral("記録を読み込むことができませんでした。"));
    // The wording of this line is left open; it just has to say something.
    QVERIFY(!lines[1].isEmpty());
    QCOMPARE(lines[2], QString());
    QCOMPARE(lines[3], QStringLiteral("[中止]－プログラムの起動を中止する"));
    QCOMPARE(lines[4], QStringLiteral("[再試行]－再度読み込みを行う"));
    QCOMPARE(lines[5], QStringLiteral("[無視]－記録を初期化して起動する"));
}

// The expected result of a load. What cannot be opened as a regular file counts as no file and
// stays silent; a regular file that is too short or holds a score that overflows brings the
// message.
enum class Loaded { BuiltInSilently, BuiltInAfterMessage, FromTheFile };

// What a save does with the odd thing in its way.
enum class Saved { Replaced, ThroughTheLink, Refused, NotAtAll };

// A run of one question, as the end of a battle hands it to the history.
std::vector<HistoryRow> OneRun() {
    // Fixed values, the time of start included, because appendOver() calls this twice, once for
    // the append and once for the line it expects, and both rows have to be equal.
    HistoryRow row;
    row.started = "2026-12-20T09:41:07+09:00";
    row.level = 1;
    row.range = 1;
    row.question = 1;
    // The numbers agree with each other: 3 + 4 = 7 and 3 * 4 = 12.
    row.first = 3;
    row.second = 4;
    row.sum = 7;
    row.product = 12;
    row.tenths = 23;
    row.end = QuestionEnd::Right;
    return {row};
}

// A byte string with the NUL bytes inside it.
template <std::size_t N> QByteArray Literal(const char (&text)[N]) {
    // N counts the NUL that ends the literal, so it is left off: "a\0b" has N = 4 and gives 3
    // bytes. Built from a plain pointer, the byte string would stop at the first NUL.
    return QByteArray(text, N - 1);
}

} // namespace

// QTest::addColumn and QFETCH carry the enums in a QVariant, which needs them known as meta types.
// The macro has to stand outside any namespace, hence its place after the unnamed one closes.
Q_DECLARE_METATYPE(Shape)
Q_DECLARE_METATYPE(Loaded)
Q_DECLARE_METATYPE(Saved)

// Each case runs in a fresh folder made current, as the game finds it at start-up; "app" inside
// it is the application folder, "Temp Dir" an existing folder for "temp=".
class TestBadFiles : public QObject {
    Q_OBJECT
private slots:
    void init();
    // Runs after a failed or skipped row too, so the folder does not outlive its row.
    void cleanup();

    void guardFreesABlockedReader();

    void records_data();
    void records();
    void randomRecords();

    void settings_data();
    void settings();
    void randomSettings();

    void saveOver_data();
    void saveOver();

    void appendOver_data();
    void appendOver();

    void backupBesideAnotherUsersFile_data();
    void backupBesideAnotherUsersFile();

private:
    // For an unreadable file, drops root for the scope of user; tells in skip why that cannot be
    // done here.
    bool BecomeOrdinaryUser(Shape shape, std::optional<AsOrdinaryUser>& user, QString& skip);
    // The rows use placeholders because Qt Test calls the _data functions before init(), when the
    // folder of the run does not exist yet; the test itself puts the real paths in.
    QString Expand(QString text) const;

    // Empty between two rows. Expand() reads it, so it may be called in a test but not in a _data
    // function.
    std::unique_ptr<WorkFolder> dir_;
    QString work_;
    QString app_;
};

void TestBadFiles::init() {
    // cleanup() has already emptied dir_. Assignment alone would build the new folder before it
    // destroyed the old one.
    dir_ = std::make_unique<WorkFolder>(QStringList{"app", "Temp Dir"});
    QVERIFY(dir_->isValid());
    work_ = dir_->path();
    app_ = dir_->filePath("app");
}

void TestBadFiles::cleanup() {
    dir_.reset();
}

QString TestBadFiles::Expand(QString text) const {
    // The text is a copy, so the replacements work on it in place. "{app}/gone.dat" becomes the
    // application folder followed by "/gone.dat"; text without a placeholder comes back unchanged.
    return text.replace("{work}", work_)
        .replace("{dir}", dir_->filePath("Temp Dir"))
        .replace("{app}", app_)
        .replace("{default}", ScriptedHost().defaultTemp);
}

// Has three results: true with an empty skip means go on, true with a text in skip means that the
// case cannot be tested here, and false means that the preparation itself failed and the test
// should too.
bool TestBadFiles::BecomeOrdinaryUser(Shape shape, std::optional<AsOrdinaryUser>& user,
                                      QString& skip) {
    if (shape != Shape::Unreadable)
        return true;
    // Root reads a file whatever its mode says, so the case would prove nothing without the change
    // of user.
    if (RunningAsRoot()) {
        if (!ReachableByOthers(work_)) {
            skip = QStringLiteral("The temporary folder cannot be opened to an ordinary user");
            return true;
        }
        // The ordinary user has to be able to list and enter the work folder, or the file would be
        // out of reach because of the folder and not because of its own mode. This is done while
        // the process still has the rights for it.
        if (!QFile::setPermissions(work_,
                                   QFile::permissions(work_) | QFile::ReadOther | QFile::ExeOther))
            return false;
    }
    user.emplace();
    if (!user->active())
        skip = QStringLiteral("Cannot drop root to test file modes: ") + user->why();
    return true;
}

// The guard that keeps the FIFO cases from hanging: a reader that opens the FIFO the plain way
// is set free, and reported.
void TestBadFiles::guardFreesABlockedReader() {
    // CannotPlace() answers with a null string when the shape can be made on this system,
    // otherwise with the reason to show for the skip.
    if (const QString why = CannotPlace(Shape::Fifo); !why.isNull())
        QSKIP(qPrintable(why));
    QVERIFY(Place("Sorobina.dat", Shape::Fifo, QByteArray(), QString()));
    // A marker that only a finished read replaces. Ending up empty shows that the reader got past
    // open() and reached the end of the FIFO, rather than being given up.
    QByteArray read = "not read";
    // Opening a FIFO for reading waits until somebody opens it for writing, so this reader is sure
    // to block. The short limit of 100 ms keeps the test from waiting longer than needed for what
    // it knows will happen.
    const bool free = RunsFree(
        [&] {
            QFile fifo("Sorobina.dat");
            if (fifo.open(QIODevice::ReadOnly))
                read = fifo.readAll();
        },
        {"Sorobina.dat"}, std::chrono::milliseconds(100));
    QVERIFY(!free);
    QCOMPARE(read, QByteArray());
}

void TestBadFiles::records_data() {
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("link");
    QTest::addColumn<Loaded>("loaded");

    // The fixed seed gives the same rows on each run. A new draw put between the existing ones
    // changes the bytes of the rows after it.
    std::mt19937 random(1620);
    const QByteArray image = RandomImage(random, ImageSize);
    QByteArray lastOverflows = image;
    // ImageSize - 9 is 1611, the first byte of the last of 180 entries. The 179 before it are
    // good, so this row shows that the scores are checked to the end and that no half-loaded table
    // is kept.
    lastOverflows[ImageSize - 9] = char(0x80);
    QByteArray large = RandomImage(random, 10 * 1024 * 1024);

    const auto bytes = [](const char* tag, const QByteArray& content, Loaded loaded) {
        QTest::newRow(tag) << Shape::Bytes << content << QString() << loaded;
    };
    bytes("0 bytes", QByteArray(), Loaded::BuiltInAfterMessage);
    bytes("1 byte", "\x01", Loaded::BuiltInAfterMessage);
    // One byte short of a whole table is refused like an empty file, while one byte more, in the
    // row after next, is ignored.
    bytes("1,619 bytes", image.left(ImageSize - 1), Loaded::BuiltInAfterMessage);
    bytes("1,620 bytes", image, Loaded::FromTheFile);
    bytes("1,621 bytes", image + '\xFF', Loaded::FromTheFile);
    bytes("10 MB", large, Loaded::FromTheFile);
    bytes("10 MB of random bytes", RandomBytes(random, 10 * 1024 * 1024),
          Loaded::BuiltInAfterMessage);
    // The table loads only if all 180 top bits happen to be clear, a chance of 1 in 2 to the power
    // of 180.
    bytes("random bytes", RandomBytes(random, ImageSize), Loaded::BuiltInAfterMessage);
    bytes("all bytes 0", QByteArray(ImageSize, '\0'), Loaded::FromTheFile);
    bytes("all bytes 255", QByteArray(ImageSize, '\xFF'), Loaded::BuiltInAfterMessage);
    // The hex text gives ten bytes, of which nine are kept as one entry; 180 * 9 = 1620 fills the
    // table. 7fffffff is 2147483647, the highest score that still loads.
    bytes("all scores 2147483647",
          QByteArray::fromHex("7fffffff414243440600").left(9).repeated(180), Loaded::FromTheFile);
    bytes("last score overflows", lastOverflows, Loaded::BuiltInAfterMessage);
    // These are 51 bytes, so the file fails for its length like any other short one.
    bytes("a settings file", "normal=3\r\nsurvival=1\r\ncontest=2\r\nrange=6\r\ntemp=<<\r\n",
          Loaded::BuiltInAfterMessage);

    QTest::newRow("a folder") << Shape::Folder << QByteArray() << QString()
                              << Loaded::BuiltInSilently;
    QTest::newRow("a FIFO") << Shape::Fifo << QByteArray() << QString() << Loaded::BuiltInSilently;
    QTest::newRow("a dangling link")
        << Shape::Link << QByteArray() << "{app}/gone.dat" << Loaded::BuiltInSilently;
    // The relative target is looked up in the link's own folder, so the link leads back to itself
    // and can never be resolved.
    QTest::newRow("a link to itself")
        << Shape::Link << QByteArray() << "Sorobina.dat" << Loaded::BuiltInSilently;
    // This opens without an error and has no end, so a loader that read up to the end of the file
    // would not come back.
    QTest::newRow("a link to /dev/zero")
        << Shape::Link << QByteArray() << "/dev/zero" << Loaded::BuiltInSilently;
    QTest::newRow("a link to a folder")
        << Shape::Link << QByteArray() << "{dir}" << Loaded::BuiltInSilently;
    // The content is a table that loads. If the file were read in spite of its mode, the records
    // would differ from the built-in ones and the row would fail.
    QTest::newRow("no read permission")
        << Shape::Unreadable << image << QString() << Loaded::BuiltInSilently;
}

void TestBadFiles::records() {
    QFETCH(Shape, shape);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, link);
    QFETCH(Loaded, loaded);
    const QString name = QStringLiteral("Sorobina.dat");
    if (const QString why = CannotPlace(shape); !why.isNull())
        QSKIP(qPrintable(why));
    // Declared out here so that a check that fails further down gives the rights back when the
    // function returns, before cleanup() has to remove the folder.
    std::optional<AsOrdinaryUser> user;
    QVERIFY(Place(name, shape, bytes, Expand(link)));
    // Taken after the file is placed and before the rights are dropped. The second snapshot
    // follows user.reset(), so both are made with the same rights and can be compared.
    const QStringList before = FolderSnapshot(work_);
    QString skip;
    QVERIFY(BecomeOrdinaryUser(shape, user, skip));
    if (!skip.isEmpty())
        QSKIP(qPrintable(skip));

    ScriptedHost host;
    host.appFolder = app_;
    // Ignore is the answer that goes on with fresh records. Retry would read the same bad file
    // again, and abort would end the start-up.
    host.answers = {MessageAnswer::Ignore};
    GameState state;
    state.records = Untouched();
    bool ended = false;
    // RunsFree() gets the name so that it can release a reader stuck on a FIFO there, and then
    // returns false. Ends() tells whether the code under test ended the program.
    QVERIFY2(RunsFree([&] { ended = Ends([&] { LoadRecords(host, state); }); }, {name}),
             "Loading the records blocked");
    user.reset();

    QVERIFY(!ended);
    switch (loaded) {
    case Loaded::BuiltInSilently:
        QVERIFY(host.messages.empty());
        QVERIFY(state.records == BuiltIn());
        break;
    case Loaded::BuiltInAfterMessage:
        CheckReadFailureMessage(host);
        QVERIFY(state.records == BuiltIn());
        break;
    case Loaded::FromTheFile:
        QVERIFY(host.messages.empty());
        // Decode() returns an optional, and an empty one equals no table, so a row wrongly marked
        // FromTheFile fails here instead of passing by chance.
        QVERIFY(state.records == Decode(bytes));
        break;
    }
    QCOMPARE(FolderSnapshot(work_), before);
}

// Random files of random sizes: a file that holds a whole table loads exactly, any other shows
// the read-failure message and starts with the built-in records.
void TestBadFiles::randomRecords() {
    std::mt19937 random(20061);
    for (int i = 0; i < 400; ++i) {
        // Each fourth file is shorter than a table; the others have 0 to 4859 bytes. The fourth
        // ones have an even index and so get plain random bytes below, while the odd ones get
        // scores that fit and load when they have 1620 bytes or more.
        const qsizetype size = i % 4 == 0 ? random() % ImageSize : random() % (3 * ImageSize);
        const QByteArray bytes = i % 2 ? RandomImage(random, size) : RandomBytes(random, size);
        QVERIFY(Place("Sorobina.dat", Shape::Bytes, bytes, QString()));
        const QString before = Snapshot("Sorobina.dat");
        ScriptedHost host;
        host.answers = {MessageAnswer::Ignore};
        GameState state;
        state.records = Untouched();
        LoadRecords(host, state);
        // Decode() decides what to expect, so both branches are checked against the same bytes
        // that the game has just read.
        const std::optional<RecordTable> table = Decode(bytes);
        if (table) {
            QVERIFY2(host.messages.empty(), qPrintable(QString::number(i)));
            QVERIFY2(state.records == *table, qPrintable(QString::number(i)));
        } else {
            CheckReadFailureMessage(host);
            // A failure inside the helper did not stop this loop, and going on would bury the
            // first bad file under the failures of later ones.
            if (QTest::currentTestFailed())
                return;
            QVERIFY2(state.records == BuiltIn(), qPrintable(QString::number(i)));
        }
        QCOMPARE(Snapshot("Sorobina.dat"), before);
        // Makes room for the file of the next round.
        QVERIFY(QFile::remove("Sorobina.dat"));
    }
}

void TestBadFiles::settings_data() {
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("link");
    QTest::addColumn<int>("normal");
    QTest::addColumn<int>("survival");
    QTest::addColumn<int>("contest");
    QTest::addColumn<int>("range");
    QTest::addColumn<QString>("temp");

    // The one setting stands before 10 MB of unknown lines, so it has to survive the reading of
    // all of them.
    QByteArray comments = "survival=3\r\n";
    while (comments.size() < 10 * 1024 * 1024)
        comments += "; a comment line that the game does not know\r\n";
    // No folder has this name of a million letters, so the temporary folder stays the default,
    // while the line before it still counts.
    const QByteArray megabyteLine = "contest=3\r\ntemp=" + QByteArray(1024 * 1024, 'a') + "\r\n";
    // A number too large to hold ends the reading: contest keeps its default 1, and so does range,
    // although its own line is good.
    const QByteArray megabyteNumber = "contest=" + QByteArray(1024 * 1024, '9') + "\r\nrange=4";
    // Length alone is no error. The zeros before the 5 give range 5; the tiny fraction comes to 0,
    // which is no level, so normal keeps 1; and survival=3 after them is still read.
    const QByteArray longNumbers = "range=" + QByteArray(30000, '0') + "5\r\nnormal=0." +
                                   QByteArray(30000, '0') + "1\r\nsurvival=3";
    std::mt19937 random(5);

    const auto bytes = [](const char* tag, const QByteArray& content, int normal, int survival,
                          int contest, int range, const char* temp) {
        QTest::newRow(tag) << Shape::Bytes << content << QString() << normal << survival << contest
                           << range << QString(temp);
    };
    // An empty file shows the defaults: levels 1, 2 and 1, range 1 and the application folder. In
    // the other rows a setting with one of these values may simply not have been taken from the
    // file.
    bytes("0 bytes", QByteArray(), 1, 2, 1, 1, "{app}");
    bytes("10 MB", comments, 1, 3, 1, 1, "{app}");
    bytes("one line of 1 MB", megabyteLine, 1, 2, 3, 1, "{app}");
    bytes("a number of 1 MB", megabyteNumber, 1, 2, 1, 1, "{app}");
    bytes("numbers of 30,000 digits", longNumbers, 1, 3, 1, 5, "{app}");
    // For the numbers a NUL ends the line: "3" before it counts, but a key or a digit after it is
    // lost, so survival and range keep their defaults. The literal is split before the 5 because
    // "\05" would be a single octal escape.
    bytes("NUL bytes",
          Literal("normal=3\0\0\r\n\0survival=3\r\nrange=\0"
                  "5\r\ncontest=2\0\0"),
          3, 2, 2, 1, "{app}");
    // The path is refused as a whole. Cut at the NUL it would name {dir}, which exists, and the
    // row would end with that folder instead of {app}.
    bytes("NUL in a folder path", Literal("temp={dir}\0/elsewhere\r\nrange=4"), 1, 2, 1, 4,
          "{app}");
    // A stray byte before the digit spoils the number, so normal stays 1; after the digit it is
    // ignored, so contest is 3 and range is 5. The split keeps the 3 from being taken into the hex
    // escape before it.
    bytes("invalid UTF-8",
          "normal=\xff"
          "3\r\nsurvival=\xc3\r\ncontest=3\xff\xfe\r\nrange=5\x80\r\n"
          "temp={dir}\xff\r\n",
          1, 2, 3, 5, "{app}");
    bytes("invalid UTF-8 in a key",
          "nor\xc0\xadmal=3\r\nrange=\xed\xa0\x80"
          "4\r\ncontest=2",
          1, 2, 2, 1, "{app}");
    // A CR on its own ends a line, so all five settings arrive, the folder included.
    bytes("only CR line ends", "normal=3\rsurvival=3\rcontest=2\rrange=6\rtemp={dir}", 3, 3, 2, 6,
          "{dir}");
    bytes("CR line ends only, 10 MB", QByteArray("range=6\r") + QByteArray(10 * 1024 * 1024, '\r'),
          1, 2, 1, 6, "{app}");
    bytes("random bytes", RandomBytes(random, 4096), 1, 2, 1, 1, "{app}");
    bytes("a records file", QByteArray(ImageSize, '\0'), 1, 2, 1, 1, "{app}");
    // The exponent overflows, so reading stops as with the number of 1 MB and contest=3 is not
    // reached. In the next row the value sinks to 0 instead, which is a valid range, and reading
    // goes on to contest=3.
    bytes("huge exponent", "normal=1e999999999999999999999\r\ncontest=3", 1, 2, 1, 1, "{app}");
    bytes("tiny exponent", "range=5e-999999999999999999999\r\ncontest=3", 1, 2, 3, 0, "{app}");

    // The content asks for 3 and 6 but the defaults are expected, so an unreadable file that was
    // read after all would show.
    const auto shaped = [](const char* tag, Shape shape, const char* link) {
        QTest::newRow(tag) << shape << QByteArray("normal=3\r\nrange=6\r\n") << QString(link) << 1
                           << 2 << 1 << 1 << QString("{app}");
    };
    shaped("a folder", Shape::Folder, "");
    shaped("a FIFO", Shape::Fifo, "");
    shaped("a dangling link", Shape::Link, "{app}/gone.ini");
    shaped("a link to itself", Shape::Link, "Sorobina.ini");
    shaped("a link to /dev/zero", Shape::Link, "/dev/zero");
    shaped("no read permission", Shape::Unreadable, "");
}

void TestBadFiles::settings() {
    QFETCH(Shape, shape);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, link);
    QFETCH(int, normal);
    QFETCH(int, survival);
    QFETCH(int, contest);
    QFETCH(int, range);
    QFETCH(QString, temp);
    const QString name = QStringLiteral("Sorobina.ini");
    if (const QString why = CannotPlace(shape); !why.isNull())
        QSKIP(qPrintable(why));
    std::optional<AsOrdinaryUser> user;
    // Latin-1 maps each byte to one character and back, so NULs and broken UTF-8 pass through
    // Expand() unchanged while the placeholders are replaced.
    QVERIFY(Place(name, shape, Expand(QString::fromLatin1(bytes)).toLatin1(), Expand(link)));
    const QStringList before = FolderSnapshot(work_);
    QString skip;
    QVERIFY(BecomeOrdinaryUser(shape, user, skip));
    if (!skip.isEmpty())
        QSKIP(qPrintable(skip));

    // The expected values of the two "UTF-8" rows hold only where the code page is UTF-8. They are
    // picked out by their tag, so a new row of that kind needs the word in its name.
    if (const QString why = CodePageIsNotUtf8();
        QString::fromLatin1(QTest::currentDataTag()).contains("UTF-8") && !why.isNull())
        QSKIP(qPrintable(why));

    ScriptedHost host;
    host.appFolder = app_;
    Settings settings;
    // Has to come before the reading, which changes just the settings for which the file gives a
    // usable value.
    SetDefaultSettings(settings, app_);
    QVERIFY2(RunsFree([&] { ReadSettings(host, settings); }, {name}),
             "Reading the settings blocked");
    user.reset();

    // Bad settings are never reported, unlike bad records: the defaults step in silently.
    QVERIFY(host.messages.empty());
    // QCOMPARE wants the same type on both sides, hence the casts to int.
    QCOMPARE(int(settings.NormalLevel), normal);
    QCOMPARE(int(settings.SurvivalLevel), survival);
    QCOMPARE(int(settings.ContestLevel), contest);
    QCOMPARE(int(settings.RangeIndex), range);
    QCOMPARE(settings.TempFolder, Expand(temp));
    // Trying out the folder in "temp=" must not leave the program in another current folder.
    QCOMPARE(disk::currentDirectory(), work_);
    QCOMPARE(FolderSnapshot(work_), before);
}

// Random mixtures of the keys, numbers, spaces, line ends and stray bytes: whatever the file,
// every setting stays within its range and the temporary folder is one that can be used.
void TestBadFiles::randomSettings() {
    const QList<QByteArray> pieces = {
        "normal=", "survival=", "contest=",    "range=", "temp=", "NORMAL =", "\xe3\x80\x80",
        " ",       "\r\n",      "\r",          "\n",     "0",     "1",        "2",
        "3",       "7",         "-",           "+",      ".",     "5",        "e",
        "E9",      "e-4",       "99999999999", "<<",     ">>",    "{dir}",    "{app}",
        "/tmp",    "..",        "\0",          "\xff",   "\xc3",  "=",        "x"};
    std::mt19937 random(1000);
    for (int i = 0; i < 1000; ++i) {
        QByteArray content;
        const int count = 1 + static_cast<int>(random() % 40);
        for (int k = 0; k < count; ++k) {
            const QByteArray& piece = pieces[static_cast<qsizetype>(random() % pieces.size())];
            // The piece "\0" turns into an empty byte string, because its literal ends at once; it
            // stands for one real NUL byte here.
            content += piece.isEmpty() ? QByteArray(1, '\0') : piece;
        }
        content = Expand(QString::fromLatin1(content)).toLatin1();
        QVERIFY(Place("Sorobina.ini", Shape::Bytes, content, QString()));
        const QString before = Snapshot("Sorobina.ini");
        ScriptedHost host;
        host.appFolder = app_;
        Settings settings;
        SetDefaultSettings(settings, app_);
        ReadSettings(host, settings);
        // Percent encoding makes the failing file readable in the report, NULs, line ends and
        // stray bytes included.
        const QString what = QString::fromLatin1(content.toPercentEncoding());
        QVERIFY2(settings.NormalLevel >= 1 && settings.NormalLevel <= 3, qPrintable(what));
        QVERIFY2(settings.SurvivalLevel >= 1 && settings.SurvivalLevel <= 3, qPrintable(what));
        QVERIFY2(settings.ContestLevel >= 1 && settings.ContestLevel <= 3, qPrintable(what));
        // Ranges count from 0, unlike the levels, which run from 1 to 3.
        QVERIFY2(settings.RangeIndex <= 6, qPrintable(what));
        // The host's default folder is accepted by its name alone; any other path has to be an
        // existing folder.
        QVERIFY2(settings.TempFolder == host.defaultTemp || QFileInfo(settings.TempFolder).isDir(),
                 qPrintable(what));
        QVERIFY(host.messages.empty());
        QCOMPARE(disk::currentDirectory(), work_);
        QCOMPARE(Snapshot("Sorobina.ini"), before);
        QVERIFY(QFile::remove("Sorobina.ini"));
    }
}

// Saving where the records file, its backup or the settings file is something odd: the save
// writes a whole new file or, for the records, says that it failed, and it never blocks. A link
// that the player made to keep a file elsewhere is written through; the backup in a shared
// folder is never written through a link that someone else put there, into a file of the
// player's or into a new one.
void TestBadFiles::saveOver_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("foreign");
    QTest::addColumn<Saved>("saved");

    const QString records = QStringLiteral("app/Sorobina.dat");
    const QString backup = QStringLiteral("Temp Dir/Sorobina.bak");
    const QString settings = QStringLiteral("app/Sorobina.ini");
    for (const QString& name : {records, backup, settings}) {
        const auto row = [&](const char* what, Shape shape, const char* link, bool foreign,
                             Saved saved) {
            // The tag takes the name without its folder, as in "Sorobina.dat as a folder".
            QTest::addRow("%s %s", qPrintable(name.section('/', 1)), what)
                << name << shape << QString(link) << foreign << saved;
        };
        // The same obstacle has two results: a records save that fails shows a message, a settings
        // save that fails stays silent.
        row("as a folder", Shape::Folder, "", false,
            name == settings ? Saved::NotAtAll : Saved::Refused);
        // Only a regular file or a missing name is replaced.
        row("as a FIFO", Shape::Fifo, "", false,
            name == settings ? Saved::NotAtAll : Saved::Refused);
        row("of 10 MB", Shape::Bytes, "", false, Saved::Replaced);
        if (name == backup) {
            row("as another user's link to a file of the player's", Shape::Link,
                "{work}/letter.txt", true, Saved::Refused);
            row("as another user's dangling link", Shape::Link, "{work}/gone", true,
                Saved::Refused);
        } else {
            // Where the system's saves never follow a link at their file's name, the player's
            // own link is refused like any other odd thing there.
            const Saved ownLink = WritesThroughOwnLinks() ? Saved::ThroughTheLink
                                  : name == settings      ? Saved::NotAtAll
                                                          : Saved::Refused;
            row("as a link to a file elsewhere", Shape::Link, "{work}/kept elsewhere", false,
                ownLink);
            row("as a dangling link", Shape::Link, "{work}/new place", false, ownLink);
        }
    }
}

void TestBadFiles::saveOver() {
    QFETCH(QString, name);
    QFETCH(Shape, shape);
    QFETCH(QString, link);
    QFETCH(bool, foreign);
    QFETCH(Saved, saved);
    const QString temp = dir_->filePath("Temp Dir");
    const QString path = work_ + '/' + name;
    if (const QString why = CannotPlace(shape); !why.isNull())
        QSKIP(qPrintable(why));
    // A bystander that no save may change; some links of the other user point at it. The file
    // after it is the target of the player's own link.
    QVERIFY(Place(work_ + "/letter.txt", Shape::Bytes, "Dear player", QString()));
    QVERIFY(Place(work_ + "/kept elsewhere", Shape::Bytes, "old content", QString()));
    QVERIFY(Place(path, shape, QByteArray(10 * 1024 * 1024, 'x'), Expand(link)));
    if (foreign) {
        // Another user's link in a folder that everyone may write to, as /tmp is.
        if (const QString why = CannotGiveToAnotherUser(); !why.isNull())
            QSKIP(qPrintable(why));
        QVERIFY(GiveToAnotherUser(temp, path));
    }
    const QString before = Snapshot(path);
    const QStringList outside = FolderSnapshot(work_);

    ScriptedHost host;
    host.appFolder = app_;
    GameState state;
    state.records = BuiltIn();
    // One score is set by hand, so that a file holding just the built-in records would not pass
    // for the saved ones.
    state.records.at(GameMode::Survival, 2, 7).Score = 123456789;
    // The backup is written into this folder, which is how the rows about "Sorobina.bak" get in
    // the way of a records save.
    state.settings.TempFolder = temp;
    const bool recordsSave = !name.endsWith(".ini");
    bool ended = false;
    QVERIFY2(RunsFree(
                 [&] {
                     // A records save that works ends the program and one that is refused returns,
                     // so ended tells the two apart further down.
                     ended = Ends([&] {
                         if (recordsSave)
                             SaveRecordsAndExit(host, state);
                         else
                             WriteSettings(host, state.settings, true);
                     });
                 },
                 {path}),
             "The save blocked");

    // Outside the two folders of the game only a link's own target may change.
    QStringList after = FolderSnapshot(work_);
    QStringList expectedOutside = outside;
    if (saved == Saved::ThroughTheLink) {
        // An entry of the snapshot starts with the file's name and a colon; the colon keeps a
        // longer name with the same start from being dropped too. For the dangling link the entry
        // exists only after the save, so it is removed from both lists.
        const QString entry = QFileInfo(Expand(link)).fileName() + QLatin1Char(':');
        after.removeIf([&](const QString& e) { return e.startsWith(entry); });
        expectedOutside.removeIf([&](const QString& e) { return e.startsWith(entry); });
        QFile target(Expand(link));
        QVERIFY(target.open(QIODevice::ReadOnly));
        const QByteArray content = target.readAll();
        QVERIFY(recordsSave ? Decode(content) == state.records : content.startsWith("normal="));
        // The link itself has to survive: a save that put a regular file in its place would change
        // this snapshot.
        QCOMPARE(Snapshot(path), before);
    }
    // With the game's two folders taken out, the rest must be equal. That covers the letter and
    // also shows that no "gone" was created through the other user's dangling link.
    const auto ours = [](const QString& e) { return e.startsWith("app:") || e.startsWith("Temp"); };
    after.removeIf(ours);
    expectedOutside.removeIf(ours);
    QCOMPARE(after, expectedOutside);

    if (!recordsSave) {
        QVERIFY(host.messages.empty());
        if (saved == Saved::NotAtAll) {
            QCOMPARE(Snapshot(path), before);
        } else {
            QFile written(app_ + "/Sorobina.ini");
            QVERIFY(written.open(QIODevice::ReadOnly));
            QVERIFY(written.readAll().startsWith("normal="));
        }
        return;
    }
    if (saved == Saved::Refused) {
        QVERIFY(!ended);
        QCOMPARE(host.messages.size(), std::size_t{1});
        // The first line up to the CR names the failure; the lines after it are not checked here.
        QCOMPARE(host.messages.front().text.section('\r', 0, 0),
                 QStringLiteral("記録を書き込むことができませんでした。"));
        QCOMPARE(Snapshot(path), before);
        return;
    }
    QVERIFY(ended);
    QVERIFY(host.messages.empty());
    // Read under its usual name even when the odd thing was the backup. In that row no records
    // file existed before, so the save has to create it.
    QFile written(app_ + "/Sorobina.dat");
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(Decode(written.readAll()) == state.records);
    // The backup is gone after a good save, also where an old one of 10 MB had been in its place.
    QVERIFY(!QFileInfo::exists(temp + "/Sorobina.bak"));
}

void TestBadFiles::appendOver_data() {
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("foreign");
    QTest::addColumn<Saved>("saved"); // Replaced: the rows were added to the file there

    const Saved ownLink = WritesThroughOwnLinks() ? Saved::ThroughTheLink : Saved::Refused;
    QTest::newRow("the player's file") << Shape::Bytes << QString() << false << Saved::Replaced;
    QTest::newRow("the player's link to a file elsewhere")
        << Shape::Link << "{work}/kept elsewhere" << false << ownLink;
    // What is written to /dev/zero is accepted and lost, so no write error would reveal the
    // missing rows; the kind of the file has to be checked instead.
    QTest::newRow("the player's link to /dev/zero")
        << Shape::Link << "/dev/zero" << false << Saved::Refused;
    QTest::newRow("a folder") << Shape::Folder << QString() << false << Saved::Refused;
    QTest::newRow("a FIFO") << Shape::Fifo << QString() << false << Saved::Refused;
    // In an application folder that everyone may write to.
    QTest::newRow("another user's link to a file of the player's")
        << Shape::Link << "{work}/letter.txt" << true << Saved::Refused;
    QTest::newRow("another user's dangling link")
        << Shape::Link << "{work}/gone" << true << Saved::Refused;
    QTest::newRow("another user's FIFO") << Shape::Fifo << QString() << true << Saved::Refused;
    QTest::newRow("another user's file") << Shape::Bytes << QString() << true << Saved::Refused;
}

// The history is appended to as safely as the other files are written: only a regular file,
// through a link of the player's own at most, and in a folder open to others only a file of
// the player's own. A refused append leaves everything as it was and never blocks.
void TestBadFiles::appendOver() {
    QFETCH(Shape, shape);
    QFETCH(QString, link);
    QFETCH(bool, foreign);
    QFETCH(Saved, saved);
    if (const QString why = CannotPlace(shape); !why.isNull())
        QSKIP(qPrintable(why));
    if (link == "/dev/zero" && !QFileInfo::exists(link))
        QSKIP("No /dev/zero here");
    const QString path = app_ + '/' + QLatin1String(HistoryFileName);
    // The last row has no line end, so the append has to add one first, or the new row would run
    // on from "an earlier row".
    const QByteArray old = "started,mode\r\nan earlier row";
    QVERIFY(Place(work_ + "/letter.txt", Shape::Bytes, "Dear player", QString()));
    QVERIFY(Place(work_ + "/kept elsewhere", Shape::Bytes, old, QString()));
    QVERIFY(Place(path, shape, old, Expand(link)));
    if (foreign) {
        if (const QString why = CannotGiveToAnotherUser(); !why.isNull())
            QSKIP(qPrintable(why));
        // Here the application folder itself is the shared one, not the temporary folder as in
        // saveOver().
        QVERIFY(GiveToAnotherUser(app_, path));
    }
    const QString before = Snapshot(path);
    QStringList outside = FolderSnapshot(work_);

    ScriptedHost host;
    host.appFolder = app_;
    Status s;
    QVERIFY2(RunsFree([&] { s = AppendHistory(host, OneRun()); }, {path}), "The append blocked");

    const QByteArray appended = old + "\r\n" + HistoryLine(OneRun().front());
    QStringList after = FolderSnapshot(work_);
    if (saved == Saved::ThroughTheLink) {
        QVERIFY2(s.ok(), qPrintable(s.error()));
        QCOMPARE(Contents(Expand(link)), appended);
        const auto target = [](const QString& e) { return e.startsWith("kept elsewhere:"); };
        after.removeIf(target);
        outside.removeIf(target);
    }
    if (saved == Saved::Replaced) {
        QVERIFY2(s.ok(), qPrintable(s.error()));
        QCOMPARE(Contents(path), appended);
    } else {
        // Covers the written-through link as well: its target has grown, but the link is still the
        // same link.
        QCOMPARE(Snapshot(path), before);
    }
    if (saved == Saved::Refused) {
        QVERIFY(!s.ok());
        // A refusal is a definite failure, in line with the unchanged snapshot above.
        QVERIFY(!s.unconfirmed());
        QVERIFY2(s.error().contains(QDir::toNativeSeparators(path)), qPrintable(s.error()));
    }
    const auto app = [](const QString& e) { return e.startsWith("app:"); };
    after.removeIf(app);
    outside.removeIf(app);
    QCOMPARE(after, outside);
    // Makes up for leaving the application folder out of the comparison: the history file must be
    // the sole entry, with no helper file left beside it.
    QCOMPARE(Entries(app_), QStringList{QLatin1String(HistoryFileName)});
}

void TestBadFiles::backupBesideAnotherUsersFile_data() {
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<QString>("link");
    QTest::newRow("a file") << Shape::Bytes << QString();
    QTest::newRow("a link to a file of the player's") << Shape::Link << "{work}/letter.txt";
    QTest::newRow("a folder") << Shape::Folder << QString();
    QTest::newRow("a FIFO") << Shape::Fifo << QString();
}

// Without $XDG_RUNTIME_DIR, another user's "Sorobina.bak" in /tmp once blocked every save
// through ">>": the backup goes into a folder of the player's own there instead.
void TestBadFiles::backupBesideAnotherUsersFile() {
    QFETCH(Shape, shape);
    QFETCH(QString, link);
    if (const QString why = CannotPlace(shape); !why.isNull())
        QSKIP(qPrintable(why));
    if (const QString why = CannotGiveToAnotherUser(); !why.isNull())
        QSKIP(qPrintable(why));
    // Plays the part of /tmp, so the test does not touch the real one.
    const QString shared = work_ + "/shared";
    const QString planted = shared + "/Sorobina.bak";
    QVERIFY(QDir().mkdir(shared));
    QVERIFY(Place(work_ + "/letter.txt", Shape::Bytes, "Dear player", QString()));
    QVERIFY(Place(planted, shape, "someone else's", Expand(link)));
    QVERIFY(GiveToAnotherUser(shared, planted));
    const QString before = Snapshot(planted);
    const QString letter = Snapshot(work_ + "/letter.txt");

    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    // With the variable set, the choice might not fall on the shared folder at all, and the test
    // would miss its case.
    qunsetenv("XDG_RUNTIME_DIR");
    QString folder;
    const Status chosen = disk::chooseDefaultTempFolder(folder, shared);
    // Put back before the result is checked, because a failing check returns at once and the tests
    // after it would run without the variable. If it was not set before, it stays unset.
    if (!runtime.isNull())
        qputenv("XDG_RUNTIME_DIR", runtime);
    QVERIFY2(chosen.ok(), qPrintable(chosen.error()));

    ScriptedHost host;
    host.appFolder = app_;
    host.defaultTemp = folder;
    // ">>" stands for the host's default folder, which was set to the chosen one above; the
    // comparison after the reading confirms that the save will really use it.
    QVERIFY(Place("Sorobina.ini", Shape::Bytes, "temp=>>\r\n", QString()));
    GameState state;
    SetDefaultSettings(state.settings, app_);
    ReadSettings(host, state.settings);
    QCOMPARE(state.settings.TempFolder, folder);
    state.records = BuiltIn();
    state.records.at(GameMode::Normal, 1, 1).Score = 99;
    QVERIFY(Ends([&] { SaveRecordsAndExit(host, state); }));

    QVERIFY(host.messages.empty());
    QVERIFY(Decode(Contents(app_ + "/Sorobina.dat")) == state.records);
    // The backup was removed again after the save, so the player's own folder is left empty.
    QCOMPARE(Entries(folder), QStringList());
    QCOMPARE(Snapshot(planted), before);
    QCOMPARE(Snapshot(work_ + "/letter.txt"), letter);
}

// A QCoreApplication is enough for these tests, so they need no display.
QTEST_GUILESS_MAIN(TestBadFiles)
#include "tst_bad_files.moc"
