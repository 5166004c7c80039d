/*
 * Checks the text of one line of the records list, first as a string and then as measured pixels.
 * A table of modes, ranks and entries goes through RecordLine and is compared with literal lines,
 * while a loop over the 256 byte values checks RecordNameChar, which turns a name byte into a
 * character. The last test takes the font from a real Records window and requires the range label
 * to start at the same x for each combination it tries. That test depends on the font
 * substitutions installed before the tests run.
 */
#include "host/fonts.h"
#include "model/game_state.h"
#include "screens/look.h"
#include "screens/records/record_line.h"
#include "screens/records/records.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QListWidget>
#include <QTest>

using namespace sorobina;

// Makes GameMode known to Qt's meta-type system, through which addColumn and QFETCH store the
// column and check its type.
Q_DECLARE_METATYPE(sorobina::GameMode)

class TestRecordLine : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void line_data();
    void line();
    void everyNameByteIsOneStableCharacter();
    void rangeLabelsStartInOneColumn();
};

namespace {

// The array reference takes exactly four characters plus the terminator, so a shorter or longer
// literal does not compile. The terminator is not copied; a short name is padded by hand, as in
// "QRW ".
RecordEntry Entry(std::int32_t score, const char (&name)[5], std::uint8_t range) {
    RecordEntry e;
    e.Score = score;
    for (int k = 0; k < 4; ++k)
        e.Name[k] = static_cast<std::uint8_t>(name[k]);
    e.RangeIndex = range;
    return e;
}

// Takes the name as numbers, for codes that are awkward in a literal, such as 0, control codes and
// bytes above 127.
RecordEntry EntryBytes(std::int32_t score, std::array<std::uint8_t, 4> name, std::uint8_t range) {
    RecordEntry e;
    e.Score = score;
    e.Name = name;
    e.RangeIndex = range;
    return e;
}

} // namespace

// Runs once before the other tests. rangeLabelsStartInOneColumn measures with the viewer's font,
// so the substitutions must be in place by then.
void TestRecordLine::initTestCase() {
    InstallFontSubstitutions();
}

// Each row must supply its values in the order and with the types of these columns, and line()
// fetches them by the same names.
void TestRecordLine::line_data() {
    QTest::addColumn<GameMode>("mode");
    QTest::addColumn<int>("rank");
    QTest::addColumn<RecordEntry>("entry");
    QTest::addColumn<QString>("text");

    const auto N = GameMode::Normal;
    const auto S = GameMode::Survival;
    const auto C = GameMode::Contest;
    // The rank takes two cells and the score seven, both right-aligned: 25 after "abcd" has one
    // separating space and five of padding.
    QTest::newRow("normal rank 3")
        << N << 3 << Entry(25, "abcd", 1) << QString::fromUtf8(" 3位 abcd      25問   1...9");
    QTest::newRow("normal rank 9, range 0")
        << N << 9 << Entry(0, "QRW ", 0) << QString::fromUtf8(" 9位 QRW        0問   1...5");
    QTest::newRow("normal rank 10, range 2")
        << N << 10 << Entry(14, "Z-=!", 2) << QString::fromUtf8("10位 Z-=!      14問   0...10");
    QTest::newRow("normal seven digits") << N << 20 << Entry(1234567, "zz.,", 6)
                                         << QString::fromUtf8("20位 zz., 1234567問 -20...20");
    // Eight digits overflow the seven cells. The score is kept whole and the rest of the line
    // moves right, here by one cell.
    QTest::newRow("normal eight digits") << N << 1 << Entry(12345678, "AAAA", 3)
                                         << QString::fromUtf8(" 1位 AAAA 12345678問   0...20");
    QTest::newRow("survival rank 1, range 4")
        << S << 1 << Entry(433, "Ab/?", 4) << QString::fromUtf8(" 1位 Ab/?     433点  -5...5");
    QTest::newRow("survival seven digits") << S << 11 << Entry(9999999, "    ", 5)
                                           << QString::fromUtf8("11位      9999999点 -10...10");
    QTest::newRow("survival eight digits") << S << 2 << Entry(2147483647, "~~~~", 1)
                                           << QString::fromUtf8(" 2位 ~~~~ 2147483647点   1...9");
    // Contest scores count tenths of a second: 1234 is 2 × 600 + 34, so 2 minutes, 3 seconds and 4
    // tenths. Seconds are padded with a zero, minutes with a space.
    QTest::newRow("contest rank 12")
        << C << 12 << Entry(1234, "abcd", 1) << QString::fromUtf8("12位 abcd  2分03秒4   1...9");
    QTest::newRow("contest 0") << C << 1 << Entry(0, "QRW ", 5)
                               << QString::fromUtf8(" 1位 QRW   0分00秒0 -10...10");
    // 36000 tenths are exactly 60 minutes; the minutes run on and do not turn into hours.
    QTest::newRow("contest 36000")
        << C << 20 << Entry(36000, "QRW ", 5) << QString::fromUtf8("20位 QRW  60分00秒0 -10...10");
    QTest::newRow("contest 55 min 0.3 s") << C << 5 << Entry(55 * 600 + 3, "QRW ", 5)
                                          << QString::fromUtf8(" 5位 QRW  55分00秒3 -10...10");
    // 40007 does not fit a signed 16-bit number. It is 66 × 600 + 407, hence 66 minutes, 40
    // seconds and 7 tenths.
    QTest::newRow("contest above 32767")
        << C << 7 << Entry(40007, "QRW ", 5) << QString::fromUtf8(" 7位 QRW  66分40秒7 -10...10");
    // An index without a label still gives a line, which ends with the space after the counter
    // word.
    QTest::newRow("range index 7")
        << N << 4 << Entry(3, "abcd", 7) << QString::fromUtf8(" 4位 abcd       3問 ");
    QTest::newRow("range index 255")
        << C << 4 << Entry(2150, "abcd", 255) << QString::fromUtf8(" 4位 abcd  3分35秒0 ");
    // Code 0 shows as a space, so an empty name keeps its four cells.
    QTest::newRow("name of code 0") << N << 6 << EntryBytes(2, {0, 0, 0, 0}, 1)
                                    << QString::fromUtf8(" 6位            2問   1...9");
    QTest::newRow("name of the printable ends") << S << 8 << EntryBytes(150, {32, 33, 125, 126}, 1)
                                                << QString::fromUtf8(" 8位  !}~     150点   1...9");
    // 0xB1 and 0xDF become half-width katakana, one cell each, while 0x82 and 0xFF become question
    // marks.
    QTest::newRow("name of high bytes") << N << 13 << EntryBytes(4, {0xB1, 0xDF, 0x82, 0xFF}, 1)
                                        << QString::fromUtf8("13位 ｱﾟ??       4問   1...9");
    QTest::newRow("name of control bytes") << N << 14 << EntryBytes(4, {1, 13, 31, 127}, 1)
                                           << QString::fromUtf8("14位 ????       4問   1...9");
}

void TestRecordLine::line() {
    QFETCH(GameMode, mode);
    QFETCH(int, rank);
    QFETCH(RecordEntry, entry);
    QFETCH(QString, text);
    // The copy shows afterwards that RecordLine left the entry as it was.
    const RecordEntry before = entry;
    QCOMPARE(RecordLine(mode, rank, entry), text);
    QCOMPARE(entry, before);
}

void TestRecordLine::everyNameByteIsOneStableCharacter() {
    // The counter is an int because an 8-bit one would wrap from 255 to 0 and the loop would not
    // end.
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        const QChar c = RecordNameChar(byte);
        // Code 0 gives a space and 32 to 126 give themselves. The other codes must give something
        // printable and not blank; the message names the byte that fails.
        if (b == 0)
            QCOMPARE(c, QLatin1Char(' '));
        else if (b >= 32 && b <= 126)
            QCOMPARE(c, QLatin1Char(static_cast<char>(b)));
        else
            QVERIFY2(c.isPrint() && c != QLatin1Char(' '), qPrintable(QString::number(b)));
        QCOMPARE(RecordNameChar(byte), c);
    }
}

void TestRecordLine::rangeLabelsStartInOneColumn() {
    GameState state;
    Records viewer(state, nullptr);
    const QFont font = viewer.List1->font();
    // The named face where the system has it, otherwise its stand-in IPAGothic, under the
    // name that the system gives that face (Windows gives it in Japanese in a Japanese locale).
    const QString face = QString::fromUtf16(Gothic);
    // Without either face the widths below would come from some other font, so the test stops
    // here.
    QVERIFY(QFontDatabase::hasFamily(face) || QFontDatabase::hasFamily("IPAGothic"));
    const QString family = QFontDatabase::hasFamily(face)
                               ? face
                               : QFontInfo(QFont(QStringLiteral("IPAGothic"))).family();
    // QFontInfo reports the face really in use, not the one asked for.
    QCOMPARE(QFontInfo(font).family(), family);
    const QFontMetrics metrics(font);

    std::vector<std::array<std::uint8_t, 4>> names = {{'Q', 'R', 'W', ' '}, {0, 0, 0, 0}};
    names.push_back({0xA1, 0xB1, 0xDF, 0x80});
    std::array<std::uint8_t, 4> printable{};
    // Cuts the printable codes into names of four. The last starts at 124 and holds 124, 125, 126
    // and, in place of 127, a space.
    for (int b = 32; b <= 126; b += 4) {
        for (int k = 0; k < 4; ++k)
            printable[k] = static_cast<std::uint8_t>(b + k < 127 ? b + k : 32);
        names.push_back(printable);
    }

    struct Result {
        GameMode mode;
        std::int32_t score;
    };
    // No score here has more than seven digits, since an eighth would move the label.
    const std::array<Result, 8> results = {{{GameMode::Normal, 0},
                                            {GameMode::Normal, 1234567},
                                            {GameMode::Survival, 433},
                                            {GameMode::Survival, 9999999},
                                            {GameMode::Contest, 0},
                                            {GameMode::Contest, 1234},
                                            {GameMode::Contest, 36000},
                                            {GameMode::Contest, 33003}}};
    // Negative means not yet measured. The first line sets the column and the later ones must
    // match it.
    int expected = -1;
    for (const Result& result : results) {
        for (int rank : {1, 9, 10, 20}) {
            for (const auto& name : names) {
                for (std::uint8_t range = 0; range < NumberRanges.size(); ++range) {
                    const QString line =
                        RecordLine(result.mode, rank, EntryBytes(result.score, name, range));
                    const QString label = QString::fromLatin1(NumberRanges[range].Label);
                    QVERIFY(line.endsWith(label));
                    // The width of the line without its label is the x at which the label starts.
                    // Padding inside the label counts as part of the label.
                    const int column = metrics.horizontalAdvance(line.chopped(label.size()));
                    if (expected < 0)
                        expected = column;
                    QVERIFY2(column == expected, qPrintable(line));
                }
            }
        }
    }
    // Twenty columns: two each for 位 and the counter words, one for every other character.
    QCOMPARE(expected, 20 * metrics.horizontalAdvance(QLatin1Char('0')));
}

// The generated main creates the application object that fonts and widgets need. The moc output is
// included below it because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestRecordLine)
#include "tst_record_line.moc"
