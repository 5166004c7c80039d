/*
 * Checks where a new score ranks in a list of 20 and how an entry is inserted there, on tables in
 * memory. The ranking test runs over rows of mode, scores, score and expected rank, where 21 means
 * no place in the list. The insertion tests fill lists with entries that can be told apart, insert
 * one and compare, so that a wrong shift or a spill into another list shows.
 */
#include "model/record_table.h"

#include <QTest>
#include <limits>
#include <vector>

using namespace sorobina;

Q_DECLARE_METATYPE(GameMode)
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// Fills one list with scores for rank 1.. (the rest repeat the last given).
RecordTable TableWith(GameMode mode, int level, const std::vector<int>& scores) {
    // scores must not be empty, or size() - 1 wraps round. With five scores, ranks 5 to 20 hold
    // the fifth.
    RecordTable table;
    for (int rank = 1; rank <= 20; ++rank)
        table.at(mode, level, rank).Score =
            scores[std::min<std::size_t>(rank - 1, scores.size() - 1)];
    return table;
}

RecordEntry Entry(int score, char c) {
    RecordEntry e;
    e.Score = score;
    e.Name = {std::uint8_t(c), std::uint8_t(c), std::uint8_t(c), std::uint8_t(c)};
    e.RangeIndex = 3;
    return e;
}

} // namespace

class TestRecordTable : public QObject {
    Q_OBJECT
private slots:
    void rankOf_data();
    void rankOf();
    void insertAtFirstRankShiftsAndDropsLast();
    void insertAtLastRankReplacesOnlyIt();
    void otherListsUntouched();
};

void TestRecordTable::rankOf_data() {
    QTest::addColumn<GameMode>("mode");
    QTest::addColumn<std::vector<int>>("scores");
    QTest::addColumn<int>("score");
    QTest::addColumn<int>("rank");

    // The expected rank is 1 plus the number of entries at least as good. For 25 those are 30, 25
    // and 25, so 4; for 10 it is the whole list, so 21.
    const std::vector<int> normal = {30, 25, 25, 20, 10};
    QTest::newRow("normal tie goes after") << GameMode::Normal << normal << 25 << 4;
    QTest::newRow("normal between") << GameMode::Normal << normal << 26 << 2;
    QTest::newRow("normal best") << GameMode::Normal << normal << 31 << 1;
    QTest::newRow("normal ties rank 20") << GameMode::Normal << normal << 10 << 21;
    QTest::newRow("normal below rank 20") << GameMode::Normal << normal << 9 << 21;
    QTest::newRow("survival as normal") << GameMode::Survival << normal << 26 << 2;

    // In Contest the lower score is better: 1800 goes after 1500 and both 1800s, so 4, and 1799
    // after 1500 alone, so 2.
    const std::vector<int> contest = {1500, 1800, 1800, 2000, 5000};
    QTest::newRow("contest tie goes after") << GameMode::Contest << contest << 1800 << 4;
    QTest::newRow("contest between") << GameMode::Contest << contest << 1799 << 2;
    QTest::newRow("contest best") << GameMode::Contest << contest << 1499 << 1;
    QTest::newRow("contest ties rank 20") << GameMode::Contest << contest << 5000 << 21;
    QTest::newRow("contest slower than all") << GameMode::Contest << contest << 36000 << 21;

    // The 18 fives and the 9 at the end count against a 5, the 1 at the top does not: 19 + 1 = 20.
    // A search that stops at the first lower entry would say 1.
    std::vector<int> unsorted(20, 5);
    unsorted[0] = 1;
    unsorted[19] = 9;
    QTest::newRow("unsorted counts every entry") << GameMode::Normal << unsorted << 5 << 20;

    const int max = std::numeric_limits<std::int32_t>::max();
    QTest::newRow("full 32 bits normal")
        << GameMode::Normal << std::vector<int>{max, max - 1} << max - 1 << 21;
    QTest::newRow("full 32 bits contest")
        << GameMode::Contest << std::vector<int>{max - 1, max} << max - 1 << 2;
}

void TestRecordTable::rankOf() {
    QFETCH(GameMode, mode);
    QFETCH(std::vector<int>, scores);
    QFETCH(int, score);
    QFETCH(int, rank);
    const RecordTable table = TableWith(mode, 2, scores);
    QCOMPARE(RankOf(table, score, mode, 2), rank);
}

void TestRecordTable::insertAtFirstRankShiftsAndDropsLast() {
    RecordTable table;
    for (int rank = 1; rank <= 20; ++rank)
        table.at(GameMode::Survival, 1, rank) = Entry(1000 - rank, char('a' + rank - 1));
    InsertRecord(table, GameMode::Survival, 1, 1, Entry(5000, 'Z'));
    QCOMPARE(table.at(GameMode::Survival, 1, 1), Entry(5000, 'Z'));
    // Rank r now holds what was at r - 1, down to 981 and 's' at rank 20; the old last entry, 980
    // and 't', is gone.
    for (int rank = 2; rank <= 20; ++rank)
        QCOMPARE(table.at(GameMode::Survival, 1, rank),
                 Entry(1000 - (rank - 1), char('a' + rank - 2)));
}

void TestRecordTable::insertAtLastRankReplacesOnlyIt() {
    RecordTable table;
    for (int rank = 1; rank <= 20; ++rank)
        table.at(GameMode::Contest, 3, rank) = Entry(100 * rank, 'x');
    // Copied before the insertion, so the whole-table comparison also catches a change at another
    // rank, level or mode.
    RecordTable expected = table;
    expected.at(GameMode::Contest, 3, 20) = Entry(1950, 'Q');
    InsertRecord(table, GameMode::Contest, 3, 20, Entry(1950, 'Q'));
    QVERIFY(table == expected);
}

void TestRecordTable::otherListsUntouched() {
    RecordTable table;
    // Scores repeat from list to list, so the letter tells the lists apart: 'b' to 'd' for mode 0,
    // up to 'h' to 'j' for mode 2.
    for (int m = 0; m < 3; ++m)
        for (int level = 1; level <= 3; ++level)
            for (int rank = 1; rank <= 20; ++rank)
                table.at(GameMode(m), level, rank) = Entry(100 - rank, char('a' + m * 3 + level));
    RecordTable expected = table;
    // 96 ties with rank 4, so its place is 5. The loops below leave out this one list, taking
    // Normal as mode 0.
    InsertRecord(table, GameMode::Normal, 2, 5, Entry(96, 'N'));
    for (int m = 0; m < 3; ++m)
        for (int level = 1; level <= 3; ++level)
            if (!(m == 0 && level == 2))
                for (int rank = 1; rank <= 20; ++rank)
                    QCOMPARE(table.at(GameMode(m), level, rank),
                             expected.at(GameMode(m), level, rank));
}

QTEST_GUILESS_MAIN(TestRecordTable)
#include "tst_record_table.moc"
