/*
 * Checks how the rows of a game run become CSV lines, how such lines are read back, and how
 * appending and summarising cope with damage on disk. One group of tests calls HistoryLine,
 * ParseHistoryLine and the time stamp functions directly on table data. Another sends runs through
 * AppendHistory with a ScriptedHost pointed at a work folder, then compares the file's bytes or
 * the HistorySummary that ReadHistory fills. The disk tests build their expected bytes with
 * HistoryLine itself, so the exact format is pinned by the literal strings in lines_data instead.
 */
#include "host/scripted_host.h"
#include "model/battle_log.h"
#include "model/history_file.h"
#include "model/history_summary.h"
#include "support/disk_fixtures.h"
#include "support/history_rows.h"
#include "support/host_expectations.h"
#include "support/test_files.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>
#include <QTimeZone>

using namespace sorobina;
using namespace sorobina::testing;

// addColumn and QFETCH handle a column's value through its Qt metatype. The macro has to stand at
// global scope, hence the qualified name.
Q_DECLARE_METATYPE(sorobina::HistoryRow)

namespace {

// Carries its own CR LF: rows are joined straight onto it, and chopping two bytes gives the bare
// header line.
const QByteArray Header = HistoryHeader;

// Derives sum and product, so a row built here agrees with itself: 3 and 4 give 7 and 12, -20 and
// 20 give 0 and -400. The practice flag is left at its default; a practice row has to set it
// afterwards.
HistoryRow Row(const char* started, GameMode mode, int level, int range, int question, int first,
               int second, int tenths, int wrong, QuestionEnd end) {
    HistoryRow row;
    row.started = started;
    row.mode = mode;
    row.level = static_cast<std::uint8_t>(level);
    row.range = static_cast<std::uint8_t>(range);
    row.question = question;
    row.first = static_cast<std::int16_t>(first);
    row.second = static_cast<std::int16_t>(second);
    row.sum = static_cast<std::int16_t>(first + second);
    row.product = static_cast<std::int16_t>(first * second);
    row.tenths = tenths;
    row.wrong = wrong;
    row.end = end;
    return row;
}

// A whole 1-minute Normal run of two questions, each answered wrong at least once, and its
// lines.
std::vector<HistoryRow> EarlierRun() {
    // The tenths add up to the full minute, 23 + 577 = 600. One right answer makes the run's
    // result 1, which the append tests look for.
    return {Row("2026-12-19T20:00:00+09:00", GameMode::Normal, 1, 1, 1, 3, 4, 23, 1,
                QuestionEnd::Right),
            Row("2026-12-19T20:00:00+09:00", GameMode::Normal, 1, 1, 2, 2, 9, 577, 1,
                QuestionEnd::TimeOver)};
}
// A 10-second Survival run: one right answer for 160 points, then the time ran out.
std::vector<HistoryRow> LaterRun() {
    // The second question uses up the whole 100 tenths, the most a row of this mode and level may
    // hold.
    return {Row("2026-12-20T09:41:07+09:00", GameMode::Survival, 1, 1, 1, 5, 6, 40, 0,
                QuestionEnd::Right),
            Row("2026-12-20T09:41:07+09:00", GameMode::Survival, 1, 1, 2, 2, 7, 100, 2,
                QuestionEnd::TimeOver)};
}
// A cleared 20-question Contest run: a second on 1 and 2 each, 200 tenths in all.
std::vector<HistoryRow> ContestRun() {
    std::vector<HistoryRow> rows;
    for (int q = 1; q <= 20; ++q)
        rows.push_back(Row("2026-12-20T10:00:00+09:00", GameMode::Contest, 1, 1, q, 1, 2, 10, 0,
                           QuestionEnd::Right));
    // The result is the total time, 20 x 10 = 200 tenths. Losing any one row leaves the run
    // incomplete, so it no longer counts as a contest run.
    return rows;
}
// The bytes an append of these rows should add, without the header. Each line already ends in CR
// LF.
QByteArray Lines(const std::vector<HistoryRow>& rows) {
    QByteArray lines;
    for (const HistoryRow& row : rows)
        lines += HistoryLine(row);
    return lines;
}

} // namespace

// Qt Test finds the tests as private slots and runs a slot ending in _data first, to fill the
// table for the slot of the same name. Rename the two together, or the test loses its rows.
class TestHistoryFile : public QObject {
    Q_OBJECT
private slots:
    void lines_data();
    void lines();
    void foreignAndDamagedLinesDoNotRead_data();
    void foreignAndDamagedLinesDoNotRead();
    void numbersOfEveryLength_data();
    void numbersOfEveryLength();
    void timeStamps_data();
    void timeStamps();
    void lastLineWithoutItsLineEnd_data();
    void lastLineWithoutItsLineEnd();
    void appendStartsANewFileWithTheHeader();
    void appendCarriesOnAfterACutOffAppend_data();
    void appendCarriesOnAfterACutOffAppend();
    void killedAppendLeavesEveryEarlierRunReadable();
    void appendFailures();
    void runWithoutQuestionsWritesNothing();
};

// The expected lines are written out by hand. After start, mode, level, range and question come
// sum and product, and only then the two numbers themselves.
void TestHistoryFile::lines_data() {
    QTest::addColumn<HistoryRow>("row");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("normal, right")
        << Row("2026-12-20T09:41:07+09:00", GameMode::Normal, 1, 1, 3, 3, 4, 23, 1,
               QuestionEnd::Right)
        << QByteArray("2026-12-20T09:41:07+09:00,normal,1,1,3,7,12,3,4,23,1,right\r\n");
    QTest::newRow("survival, time over")
        << Row("2026-01-02T03:04:05-05:30", GameMode::Survival, 3, 6, 12, -20, 20, 300, 0,
               QuestionEnd::TimeOver)
        << QByteArray("2026-01-02T03:04:05-05:30,survival,3,6,12,0,-400,-20,20,300,0,timeover\r\n");
    QTest::newRow("contest, abandoned")
        << Row("2027-06-30T23:59:59+00:00", GameMode::Contest, 2, 4, 40, -5, -1, 36000, 12,
               QuestionEnd::Abandoned)
        << QByteArray("2027-06-30T23:59:59+00:00,contest,2,4,40,-6,5,-5,-1,36000,12,abandoned\r\n");
    // Practice is no mode of its own in the row: it is a Normal row with the flag set and level 0,
    // and the flag turns the mode word into "practice". PracticeTimeLimit shows as 6000 tenths,
    // the largest time such a row may have.
    HistoryRow practice = Row("2026-12-20T09:41:07+09:00", GameMode::Normal, 0, 1, 20, 3, 4,
                              PracticeTimeLimit, 2, QuestionEnd::Abandoned);
    practice.practice = true;
    QTest::newRow("practice, abandoned at ten minutes")
        << practice
        << QByteArray("2026-12-20T09:41:07+09:00,practice,0,1,20,7,12,3,4,6000,2,abandoned\r\n");
    practice.end = QuestionEnd::Right;
    practice.tenths = 25;
    QTest::newRow("practice, right")
        << practice
        << QByteArray("2026-12-20T09:41:07+09:00,practice,0,1,20,7,12,3,4,25,2,right\r\n");
}

void TestHistoryFile::lines() {
    QFETCH(HistoryRow, row);
    QFETCH(QByteArray, line);
    QCOMPARE(HistoryLine(row), line);
    // The parser takes a line without its line end, so CR LF comes off first. Comparing the whole
    // row then shows that nothing was lost on the way, the practice flag included.
    const auto read = ParseHistoryLine(QByteArrayView(line).chopped(2));
    QVERIFY(read);
    QCOMPARE(*read, row);
}

void TestHistoryFile::numbersOfEveryLength_data() {
    QTest::addColumn<QByteArray>("question");
    QTest::addColumn<QByteArray>("tenths");
    QTest::addColumn<std::int32_t>("questionRead");
    QTest::addColumn<std::int32_t>("tenthsRead");
    // Up to seven digits with eight bytes to read, and longer ones, and ones near the line's end.
    QTest::newRow("one digit") << QByteArray("3") << QByteArray("9") << 3 << 9;
    QTest::newRow("five digits") << QByteArray("12345") << QByteArray("30000") << 12345 << 30000;
    // Leading zeros are allowed and do not change the value: 0000023 reads as 23.
    QTest::newRow("seven digits") << QByteArray("1234567") << QByteArray("0000023") << 1234567
                                  << 23;
    QTest::newRow("eight digits") << QByteArray("12345678") << QByteArray("00000023") << 12345678
                                  << 23;
    QTest::newRow("nine digits") << QByteArray("123456789") << QByteArray("000000023") << 123456789
                                 << 23;
}

void TestHistoryFile::numbersOfEveryLength() {
    QFETCH(QByteArray, question);
    QFETCH(QByteArray, tenths);
    QFETCH(std::int32_t, questionRead);
    QFETCH(std::int32_t, tenthsRead);
    // The question number has plenty of line after it, while the tenths have just ",1,right"
    // behind them. Contest is the mode here because 30000 tenths would be over the limit of a
    // level 1 Normal or Survival row.
    const auto row = ParseHistoryLine("2026-12-20T09:41:07+09:00,contest,1,1," + question +
                                      ",7,12,3,4," + tenths + ",1,right");
    QVERIFY(row);
    QCOMPARE(row->question, questionRead);
    QCOMPARE(row->tenths, tenthsRead);
}

void TestHistoryFile::foreignAndDamagedLinesDoNotRead_data() {
    QTest::addColumn<QByteArray>("line");
    const QByteArray good = "2026-12-20T09:41:07+09:00,normal,1,1,3,7,12,3,4,23,1,right";
    // The undamaged line must read; otherwise every row below would pass whatever its damage was.
    QVERIFY(ParseHistoryLine(good));
    // Replaces bytes by position in the good line: the start is at 0 to 24, the mode at 26, level
    // 33, range 35, question 37, sum 39, product 41, the pair 44 to 46, tenths 48, wrong answers
    // 51 and the end word 53. Changing the good line means recounting all of these.
    const auto with = [&good](qsizetype at, qsizetype length, const char* instead) {
        return QByteArray(good).replace(at, length, instead);
    };
    QTest::newRow("header") << Header.chopped(2);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("cut in the end word") << good.chopped(1);
    QTest::newRow("cut after a comma") << good.left(good.lastIndexOf(',') + 1);
    QTest::newRow("a field more") << good + ",1";
    // Takes out bytes 19 to 24, the "+09:00".
    QTest::newRow("start without offset") << with(19, 6, "");
    QTest::newRow("start with a letter") << with(0, 1, "x");
    QTest::newRow("unknown mode") << with(26, 6, "arcade");
    // This word and "ready" below begin like "normal" and "right", so a reader that told words
    // apart by their first letter alone would accept them.
    QTest::newRow("mode with a known first letter") << with(26, 6, "nothing");
    QTest::newRow("end with a known first letter") << with(53, 5, "ready");
    // Level 0 belongs to practice rows; a Normal row needs a real level.
    QTest::newRow("level 0") << with(33, 1, "0");
    QTest::newRow("level 4") << with(33, 1, "4");
    QTest::newRow("range 7") << with(35, 1, "7");
    QTest::newRow("question 0") << with(37, 1, "0");
    QTest::newRow("sum that does not add up") << with(39, 1, "8");
    QTest::newRow("product that does not multiply") << with(41, 2, "13");
    // 4 and 3 still give 7 and 12, so nothing but the order of the pair can refuse this line.
    QTest::newRow("larger number first") << with(44, 3, "4,3");
    // 0 and 10 are in order and match their sum 10 and product 0, which leaves the range as the
    // reason to refuse them.
    QTest::newRow("pair outside its range")
        << QByteArray("2026-12-20T09:41:07+09:00,normal,1,1,1,10,0,0,10,23,1,right");
    QTest::newRow("negative tenths") << with(48, 2, "-1");
    // One tenth over the limit: 600 is still a valid time for this mode and level, as the append
    // test's last run shows.
    QTest::newRow("longer than a 1-minute run") << with(48, 2, "601");
    QTest::newRow("longer than a 10-second question")
        << QByteArray("2026-12-20T09:41:07+09:00,survival,1,1,3,7,12,3,4,101,1,timeover");
    QTest::newRow("longer than an hour")
        << QByteArray("2026-12-20T09:41:07+09:00,contest,3,1,3,7,12,3,4,36001,1,timeover");
    // The longer mode word moves the later fields two bytes on, so the level is at 35 and the
    // tenths at 50 here.
    const QByteArray practice = "2026-12-20T09:41:07+09:00,practice,0,1,3,7,12,3,4,23,1,right";
    QVERIFY(ParseHistoryLine(practice));
    QTest::newRow("practice with a level") << QByteArray(practice).replace(35, 1, "1");
    // Practice has no clock to run out, so a practice row can end as right or abandoned but not as
    // timeover.
    QTest::newRow("practice out of time")
        << QByteArray(practice).replace(practice.size() - 5, 5, "timeover");
    QTest::newRow("practice longer than ten minutes")
        << QByteArray(practice).replace(50, 2, "6001");
    // From here on mostly the count of wrong answers is damaged, a field with no tight limit shown
    // above that could refuse the line first.
    QTest::newRow("plus sign") << with(51, 1, "+1");
    QTest::newRow("blank") << with(51, 1, " 1");
    QTest::newRow("lone minus") << with(51, 1, "-");
    QTest::newRow("empty number") << with(51, 1, "");
    // 2^32 + 1, which 32 bits would read as 1.
    QTest::newRow("ten digits") << with(51, 1, "4294967297");
    // The bytes just above the digits, ':' to '?', are no digits either.
    QTest::newRow("a colon among the digits") << with(48, 2, "2:3");
    QTest::newRow("a question mark after a digit") << with(48, 2, "2?");
    QTest::newRow("spreadsheet's semicolons") << QByteArray(good).replace(',', ';');
}

void TestHistoryFile::foreignAndDamagedLinesDoNotRead() {
    QFETCH(QByteArray, line);
    QVERIFY(!ParseHistoryLine(line));
}

// Fixed offsets are used instead of the local time zone, so the results are the same on every
// machine. The western one is -(5 x 3600 + 1800) = -19800 seconds, written as -05:30.
void TestHistoryFile::timeStamps_data() {
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<QByteArray>("stamp");
    QTest::newRow("Tokyo") << QDateTime(QDate(2026, 12, 20), QTime(9, 41, 7), QTimeZone(9 * 3600))
                           << QByteArray("2026-12-20T09:41:07+09:00");
    QTest::newRow("west of UTC, half hours")
        << QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), QTimeZone(-(5 * 3600 + 1800)))
        << QByteArray("2026-01-02T03:04:05-05:30");
    QTest::newRow("UTC") << QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59), QTimeZone::utc())
                         << QByteArray("2024-02-29T23:59:59+00:00");
    QTest::newRow("milliseconds are dropped")
        << QDateTime(QDate(2026, 12, 20), QTime(9, 41, 7, 999), QTimeZone(3600))
        << QByteArray("2026-12-20T09:41:07+01:00");
}

void TestHistoryFile::timeStamps() {
    QFETCH(QDateTime, time);
    QFETCH(QByteArray, stamp);
    QCOMPARE(HistoryTimeStamp(time), stamp);
    // The stamp holds whole seconds, so the expected value is cut down to them as well: 07.999
    // seconds comes back as 07.000.
    QCOMPARE(TimeStampMs(stamp), time.toMSecsSinceEpoch() / 1000 * 1000);
}

void TestHistoryFile::lastLineWithoutItsLineEnd_data() {
    QTest::addColumn<QByteArray>("end"); // what stands in for the last line's CR LF
    QTest::addColumn<qsizetype>("cut");  // bytes of the last line lost with it
    QTest::addColumn<bool>("whole");
    QTest::newRow("CR LF") << QByteArray("\r\n") << qsizetype(0) << true;
    QTest::newRow("no line end") << QByteArray() << qsizetype(0) << true;
    QTest::newRow("a lone CR") << QByteArray("\r") << qsizetype(0) << true;
    QTest::newRow("cut in the end word") << QByteArray() << qsizetype(2) << false;
}

// A crash, or another program, can leave the last line without its line end; all its fields
// may still be there, and then the run is whole. Read from the disk as the game reads it.
void TestHistoryFile::lastLineWithoutItsLineEnd() {
    QFETCH(QByteArray, end);
    QFETCH(qsizetype, cut);
    QFETCH(bool, whole);
    const WorkFolder work;
    QVERIFY(work.isValid());
    ScriptedHost host;
    host.appFolder = work.path();
    QVERIFY(Put(work.filePath(QLatin1String(HistoryFileName)),
                Header + Lines(ContestRun()).chopped(2 + cut) + end));

    HistorySummary summary;
    QVERIFY(ReadHistory(host, summary).ok());
    QCOMPARE(summary.skippedLines, whole ? 0 : 1);
    // A contest run is listed under its mode, level and range, and only if all its questions could
    // be read.
    const std::vector<HistoryRun>& contest = summary.runsOf(GameMode::Contest, 1, 1);
    if (whole)
        QCOMPARE(contest,
                 (std::vector<HistoryRun>{{TimeStampMs("2026-12-20T10:00:00+09:00"), 200,
                                           TimeStampOffset("2026-12-20T10:00:00+09:00")}}));
    else
        QVERIFY(contest.empty());
    // Pairs are counted row by row, whether or not their run is whole: the 19 readable rows still
    // count after the twentieth is lost.
    QCOMPARE(summary.ranges[1].pair(1, 2).asked, whole ? 20 : 19);
}

void TestHistoryFile::appendStartsANewFileWithTheHeader() {
    const WorkFolder work;
    QVERIFY(work.isValid());
    ScriptedHost host;
    host.appFolder = work.path();
    QVERIFY(AppendHistory(host, EarlierRun()).ok());
    // Joined as the game joins it, with "/" after the folder as the host reports it.
    const QString path = work.path() + '/' + QLatin1String(HistoryFileName);
    // The header is written along with the first run, as the file did not exist yet. The second
    // append below must add its rows and nothing else.
    QCOMPARE(Contents(path), Header + Lines(EarlierRun()));
    QVERIFY(AppendHistory(host, LaterRun()).ok());
    QCOMPARE(Contents(path), Header + Lines(EarlierRun()) + Lines(LaterRun()));
    // One append per run: all its lines go to the host in a single call.
    QCOMPARE(host.journal, (QStringList{"append " + path, "append " + path}));
    // No helper file may stay behind next to the history.
    QCOMPARE(Entries(work.path()), QStringList{QLatin1String(HistoryFileName)});
}

// A crash in the middle of an append leaves the first kept bytes of its lines.
void TestHistoryFile::appendCarriesOnAfterACutOffAppend_data() {
    QTest::addColumn<qsizetype>("kept");
    QTest::addColumn<QByteArray>("closing");
    QTest::addColumn<std::int64_t>("skipped");
    QTest::addColumn<bool>("runCounts");
    QTest::addColumn<int>("firstAsked");
    const QByteArray cut = Lines(LaterRun());
    // The length of the first line is also the cut that falls exactly between the two lines.
    const qsizetype firstLine = HistoryLine(LaterRun()[0]).size();
    const QByteArray crlf = "\r\n";
    QTest::newRow("nothing written")
        << qsizetype(0) << QByteArray() << std::int64_t(0) << false << 0;
    QTest::newRow("in the first line") << qsizetype(10) << crlf << std::int64_t(1) << false << 0;
    QTest::newRow("between the lines")
        << firstLine << QByteArray() << std::int64_t(0) << false << 1;
    // Five bytes fewer take away "ver" and CR LF, leaving "timeo". The first line is untouched, so
    // its pair still counts.
    QTest::newRow("in the last word") << cut.size() - 5 << crlf << std::int64_t(1) << false << 1;
    // Every field was written: the closed-off line reads, and the run is whole.
    QTest::newRow("before CR LF") << cut.size() - 2 << crlf << std::int64_t(0) << true << 1;
    // The file already ends in CR and gets a full CR LF after it. The line then ends in CR CR LF
    // and must still read.
    QTest::newRow("between CR and LF") << cut.size() - 1 << crlf << std::int64_t(0) << true << 1;
}

void TestHistoryFile::appendCarriesOnAfterACutOffAppend() {
    QFETCH(qsizetype, kept);
    QFETCH(QByteArray, closing);
    QFETCH(std::int64_t, skipped);
    QFETCH(bool, runCounts);
    QFETCH(int, firstAsked);
    const WorkFolder work;
    QVERIFY(work.isValid());
    ScriptedHost host;
    host.appFolder = work.path();
    // Joined as the game joins it, with "/" after the folder as the host reports it.
    const QString path = work.path() + '/' + QLatin1String(HistoryFileName);
    const QByteArray before = Header + Lines(EarlierRun()) + Lines(LaterRun()).left(kept);
    QVERIFY(Put(path, before));

    const std::vector<HistoryRow> next = {Row("2026-12-21T07:00:00+09:00", GameMode::Normal, 1, 1,
                                              1, 1, 1, 600, 1, QuestionEnd::TimeOver)};
    QVERIFY(AppendHistory(host, next).ok());
    // The earlier bytes stay as they were, broken line included. The append only closes that line
    // when it has no line end, so the new run's first line can't merge with it.
    QCOMPARE(Contents(path), before + closing + Lines(next));

    HistorySummary summary;
    QVERIFY(ReadHistory(host, summary).ok());
    QCOMPARE(summary.skippedLines, skipped);
    // The runs on both sides of the damage must be there. The new run's only question timed out,
    // so its result is 0.
    QCOMPARE(summary.runsOf(GameMode::Normal, 1, 1),
             (std::vector<HistoryRun>{{TimeStampMs("2026-12-19T20:00:00+09:00"), 1,
                                       TimeStampOffset("2026-12-19T20:00:00+09:00")},
                                      {TimeStampMs("2026-12-21T07:00:00+09:00"), 0,
                                       TimeStampOffset("2026-12-21T07:00:00+09:00")}}));
    const PairTable& pairs = summary.ranges[1];
    QCOMPARE(pairs.pair(3, 4).asked, 1);
    QCOMPARE(pairs.pair(2, 9).asked, 1);
    QCOMPARE(pairs.pair(1, 1).asked, 1);
    const std::vector<HistoryRun>& survival = summary.runsOf(GameMode::Survival, 1, 1);
    // The survival run counts only when its last row, the one that ends it, can be read.
    QCOMPARE(survival.size(), std::size_t(runCounts ? 1 : 0));
    if (runCounts)
        QCOMPARE(survival[0].result, 160);
    QCOMPARE(pairs.pair(5, 6).asked, firstAsked);
}

// The child appends a run of 500 questions at each line it is sent; it is killed right after
// being asked for one more, before, while or after it appends it.
void TestHistoryFile::killedAppendLeavesEveryEarlierRunReadable() {
    const WorkFolder work;
    QVERIFY(work.isValid());
    QProcess child;
    // Beside this test, by a path that a Windows build run under Wine reads too.
    child.start(QCoreApplication::applicationDirPath() + QStringLiteral("/history_child"),
                {work.path()});
    QVERIFY(child.waitForStarted());
    int reported = 0;
    for (int run = 1; run <= 20; ++run) {
        child.write("go\n");
        // Output may arrive in pieces, so wait until a whole line is there. If the child dies or
        // stalls, waitForReadyRead fails and ends the test.
        while (!child.canReadLine())
            QVERIFY(child.waitForReadyRead());
        // The last word of the child's line is the number of the run it has just appended.
        reported = child.readLine().trimmed().split(' ').last().toInt();
        QCOMPARE(reported, run);
    }
    child.write("go\n");
    // The request has to leave this process before the kill, or the child might never be asked for
    // the extra run.
    QVERIFY(child.waitForBytesWritten());
    child.kill();
    QVERIFY(child.waitForFinished());
    // Confirms that the child was killed and did not end by itself beforehand.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    ScriptedHost host;
    host.appFolder = work.path();
    HistorySummary summary;
    // The file is read only after the child is gone, so nothing can change it any more.
    QVERIFY(ReadHistory(host, summary).ok());
    // Every run it reported is whole; the one it was writing, if any, may be too.
    const std::vector<HistoryRun> runs = summary.runsOf(GameMode::Normal, 1, 1);
    QVERIFY2(runs.size() == std::size_t(reported) || runs.size() == std::size_t(reported) + 1,
             qPrintable(QString::number(runs.size())));
    for (std::size_t i = 0; i < runs.size(); ++i) {
        QCOMPARE(runs[i].result, 499);
        // Run i + 1 starts that many seconds after 09:00:00, so a lost, doubled or swapped run
        // shows up here.
        QCOMPARE(runs[i].startedMs,
                 TimeStampMs("2026-12-20T09:00:00+09:00") + 1000 * qint64(i + 1));
    }
    // Only the line being written at the kill can be torn; the lines before it were complete.
    QVERIFY(summary.skippedLines <= 1);

    // The next run goes on after them and reads whole.
    QVERIFY(AppendHistory(host, EarlierRun()).ok());
    QVERIFY(ReadHistory(host, summary).ok());
    // Reading into a used summary starts afresh. If it added to the old content, the count would
    // be about twice as high.
    QCOMPARE(summary.runsOf(GameMode::Normal, 1, 1).size(), runs.size() + 1);
    // The added run started a day before the child's runs and still comes last: runs keep the
    // order of the file and are not sorted by start.
    QCOMPARE(summary.runsOf(GameMode::Normal, 1, 1).back().result, 1);
    QVERIFY(Contents(work.filePath(QLatin1String(HistoryFileName))).endsWith(Lines(EarlierRun())));
}

void TestHistoryFile::appendFailures() {
    const WorkFolder work({QStringLiteral("folder")});
    QVERIFY(work.isValid());
    ScriptedHost host;
    // No such folder.
    host.appFolder = work.filePath(QStringLiteral("gone"));
    Status s = AppendHistory(host, EarlierRun());
    QVERIFY(!s.ok());
    // The message must name the file, so that the player can tell what could not be written.
    QVERIFY2(s.error().contains(QLatin1String(HistoryFileName)), qPrintable(s.error()));
    // A folder at the file's name.
    host.appFolder = work.path();
    QVERIFY(QDir(work.path()).mkdir(QLatin1String(HistoryFileName)));
    s = AppendHistory(host, EarlierRun());
    QVERIFY(!s.ok());
    // The name has to be free again for the FIFO, and the folder listing at the end expects it
    // gone.
    QVERIFY(QDir(work.path()).rmdir(QLatin1String(HistoryFileName)));
    // A FIFO, where the system has them: the append fails at once instead of waiting for a
    // reader. Joined as the game joins it, with "/" after the folder as the host reports it.
    if (NoFifos().isNull()) {
        const QString path = work.path() + '/' + QLatin1String(HistoryFileName);
        QString why;
        QVERIFY2(MakeFifo(path, why), qPrintable(why));
        s = AppendHistory(host, EarlierRun());
        QVERIFY(!s.ok());
        QVERIFY(QFile::remove(path));
    }
    // An injected failure touches nothing.
    host.failNext(ScriptedHost::Op::AppendFile, QStringLiteral("disk full"));
    s = AppendHistory(host, EarlierRun());
    QCOMPARE(s.error(), QStringLiteral("disk full"));
    QCOMPARE(Entries(work.path()), QStringList{QStringLiteral("folder")});
}

void TestHistoryFile::runWithoutQuestionsWritesNothing() {
    ScriptedHost host;
    QStringList failures;
    // An empty run must stop before it reaches the host: no append in the journal, and no failure
    // to report.
    RecordRun(host, {}, failures);
    QVERIFY(host.journal.isEmpty());
    QVERIFY(failures.isEmpty());

    host.failNext(ScriptedHost::Op::AppendFile, QStringLiteral("disk full"));
    // RecordRun returns no status; a failed append becomes one message in the list. It gives the
    // run's start, mode and length, its number of questions (2), the file name and the host's own
    // error.
    RecordRun(host, EarlierRun(), failures);
    QCOMPARE(failures,
             QStringList{QStringLiteral("2026-12-19T20:00:00+09:00 に始めたノーマル 1分の 2 問を "
                                        "Sorobina-history.csv に書けませんでした: disk full")});
}

// Supplies a main with a QCoreApplication and no GUI, which applicationDirPath needs to find the
// child program. The moc output is included below because the Q_OBJECT class is defined in a
// source file, not in a header.
QTEST_GUILESS_MAIN(TestHistoryFile)
#include "tst_history_file.moc"
