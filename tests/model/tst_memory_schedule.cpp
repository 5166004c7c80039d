/*
 * Checks the grading of an asked question and the memory model that grade feeds. Table-driven
 * slots turn history rows into grades and replay recorded sequences of askings, comparing recall,
 * stability and difficulty at each step. The remaining slots check rules that hold without
 * recorded values: negative day counts, and what stability means in days. Qt Test runs each slot
 * once per row of the slot named like it with _data, and no state passes between slots.
 */
#include "memory_sequences.h"
#include "model/memory_schedule.h"

#include <QTest>
#include <cmath>

using namespace sorobina;

// addColumn and QFETCH need these types known to Qt's meta-type system, declared at global scope
// before their first use.
Q_DECLARE_METATYPE(sorobina::Grade)
Q_DECLARE_METATYPE(std::vector<sorobina::MemoryStep>)

namespace {

// How far the game may lie from what ts-fsrs printed.
constexpr double Tolerance = 1e-6;

// Fields not set here keep the defaults of HistoryRow, so a grade in this test rests on these four
// alone.
HistoryRow Asking(std::int32_t tenths, std::int32_t wrong, QuestionEnd end,
                  GameMode mode = GameMode::Normal) {
    HistoryRow row;
    row.mode = mode;
    row.tenths = tenths;
    row.wrong = wrong;
    row.end = end;
    return row;
}

} // namespace

class TestMemorySchedule : public QObject {
    Q_OBJECT

private slots:
    // The rows sit on both sides of each limit: 15 tenths is Easy and 16 Good, 30 is Good and 31
    // Hard. A wrong answer outweighs speed, so 5 tenths with one wrong is Again.
    void grades_data() {
        QTest::addColumn<HistoryRow>("row");
        QTest::addColumn<Grade>("grade");
        QTest::newRow("right in 0 tenths") << Asking(0, 0, QuestionEnd::Right) << Grade::Easy;
        QTest::newRow("right in 15 tenths") << Asking(15, 0, QuestionEnd::Right) << Grade::Easy;
        QTest::newRow("right in 16 tenths") << Asking(16, 0, QuestionEnd::Right) << Grade::Good;
        QTest::newRow("right in 30 tenths") << Asking(30, 0, QuestionEnd::Right) << Grade::Good;
        QTest::newRow("right in 31 tenths") << Asking(31, 0, QuestionEnd::Right) << Grade::Hard;
        QTest::newRow("right after a wrong answer")
            << Asking(5, 1, QuestionEnd::Right) << Grade::Again;
        QTest::newRow("given up after a wrong answer")
            << Asking(40, 2, QuestionEnd::Abandoned) << Grade::Again;
        QTest::newRow("Survival time over")
            << Asking(100, 0, QuestionEnd::TimeOver, GameMode::Survival) << Grade::Again;
    }
    void grades() {
        QFETCH(HistoryRow, row);
        QFETCH(Grade, grade);
        QCOMPARE(GradeOf(row), grade);
    }

    // Step by step against the values ts-fsrs 5.2.3 printed for the same askings.
    void sequences_data() {
        QTest::addColumn<std::vector<MemoryStep>>("steps");
        for (const MemorySequence& sequence : MemorySequences)
            QTest::newRow(sequence.name) << sequence.steps;
    }
    void sequences() {
        QFETCH(std::vector<MemoryStep>, steps);
        // The computed state is carried from step to step, never reset to the recorded one, so a
        // deviation early on can show in later steps too.
        MemoryState state;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const MemoryStep& step = steps[i];
            const QByteArray where = "step " + QByteArray::number(qulonglong(i));
            // The first step has no earlier asking to recall from. Later steps take recall from
            // the stability before this asking, so it must be read before NextMemory replaces the
            // state.
            if (i > 0) {
                const double r = Retrievability(state.stability, step.days);
                QVERIFY2(std::abs(r - step.retrievability) < Tolerance,
                         where + " R " + QByteArray::number(r, 'g', 12));
            }
            state = NextMemory(state, step.days, step.grade);
            QVERIFY2(std::abs(state.stability - step.stability) < Tolerance,
                     where + " S " + QByteArray::number(state.stability, 'g', 12));
            QVERIFY2(std::abs(state.difficulty - step.difficulty) < Tolerance,
                     where + " D " + QByteArray::number(state.difficulty, 'g', 12));
        }
    }

    // A clock set back, or rows out of time order, count as the same day.
    void fewerThanNoDaysCountAsTheSameDay() {
        // Two askings a day apart give a state with a past, so the loop tests repeat askings and
        // not a first one.
        const MemoryState known = NextMemory(NextMemory({}, 0, Grade::Good), 1, Grade::Good);
        for (Grade grade : {Grade::Again, Grade::Hard, Grade::Good, Grade::Easy})
            QCOMPARE(NextMemory(known, -3, grade), NextMemory(known, 0, grade));
        QCOMPARE(Retrievability(known.stability, -3), 1.0);
    }

    // S is the days after which recall falls to 90%.
    void recallIsNinetyPercentAfterStabilityDays_data() {
        QTest::addColumn<int>("days");
        QTest::newRow("1 day") << 1;
        QTest::newRow("7 days") << 7;
        QTest::newRow("365 days") << 365;
    }
    void recallIsNinetyPercentAfterStabilityDays() {
        QFETCH(int, days);
        // The same number serves as stability and as elapsed days; the neighbouring days then show
        // that recall falls through 90% there.
        QVERIFY(std::abs(Retrievability(days, days) - 0.9) < Tolerance);
        QVERIFY(Retrievability(days, days - 1) > 0.9);
        QVERIFY(Retrievability(days, days + 1) < 0.9);
    }
};

QTEST_APPLESS_MAIN(TestMemorySchedule)
#include "tst_memory_schedule.moc"
