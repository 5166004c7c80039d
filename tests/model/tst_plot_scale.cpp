#include "model/plot_scale.h"

#include <QTest>
#include <QTimeZone>
#include <algorithm>
#include <cmath>

using namespace sorobina;

// Lets QVariant carry the enum, which the "rule" column and its QFETCH need. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(sorobina::PlotScale::Place)

namespace {

// A fixed offset in seconds, so no daylight saving and no lookup in a time zone database.
const QTimeZone Tokyo(9 * 3600);

// Takes Tokyo wall-clock time in December 2026: Ms(20, 23, 30) is the instant 14:30 UTC on the
// 20th.
qint64 Ms(int day, int hour, int minute) {
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute), Tokyo).toMSecsSinceEpoch();
}

// Puts one run a day at 20:00, starting on 1 December, so a row can hold at most 31 results before
// the date becomes invalid. Both value fields of a point get the same result.
std::vector<PlotPoint> Points(const std::vector<std::int32_t>& results) {
    std::vector<PlotPoint> points;
    for (std::size_t i = 0; i < results.size(); ++i)
        points.push_back({Ms(1 + int(i), 20, 0), results[i], results[i]});
    return points;
}

// Steps that a label axis may take: 1, 2 and 5 of a power of ten, or in Contest a round time.
bool RoundStep(GameMode mode, std::int32_t step) {
    // Contest results count tenths of a second, so 150 is 15 s and 36000 is an hour. A step
    // missing from this list still goes on to the decimal check, where 50 (5 s) passes.
    if (mode == GameMode::Contest) {
        for (std::int32_t time : {150, 300, 600, 1200, 1800, 3000, 6000, 12000, 18000, 36000})
            if (step == time)
                return true;
    }
    for (std::int32_t power = 1; power <= 100000; power *= 10)
        for (std::int32_t factor : {1, 2, 5})
            if (step == factor * power)
                return true;
    return false;
}

} // namespace

// Qt pairs a test with its table by the "_data" suffix, so the two names must change together.
class TestPlotScale : public QObject {
    Q_OBJECT
private slots:
    void scale_data();
    void scale();
    void timeLabels_data();
    void timeLabels();
};

void TestPlotScale::scale_data() {
    QTest::addColumn<GameMode>("mode");
    QTest::addColumn<std::vector<std::int32_t>>("results");
    QTest::addColumn<std::int32_t>("threshold");
    QTest::addColumn<PlotScale::Place>("rule");

    using Place = PlotScale::Place;
    // Two Contest runs of 13.5 s and 28.3 s against a table whose 20th time is 7分50秒0: the
    // runs fill the plot, the rule lies beyond its bottom edge (a longer time is lower).
    QTest::newRow("Contest, rank 20 far slower")
        << GameMode::Contest << std::vector<std::int32_t>{135, 283} << 4700 << Place::BelowBottom;
    QTest::newRow("Contest, rank 20 faster than every run")
        << GameMode::Contest << std::vector<std::int32_t>{300, 400, 350} << 100 << Place::AboveTop;
    QTest::newRow("Contest, rank 20 among the runs")
        << GameMode::Contest << std::vector<std::int32_t>{600, 1800} << 1200 << Place::Inside;
    QTest::newRow("Normal, rank 20 among the runs")
        << GameMode::Normal << std::vector<std::int32_t>{10, 20, 14} << 15 << Place::Inside;
    QTest::newRow("Normal, rank 20 inside the margin")
        << GameMode::Normal << std::vector<std::int32_t>{10, 20} << 21 << Place::Inside;
    QTest::newRow("Normal, rank 20 above every run")
        << GameMode::Normal << std::vector<std::int32_t>{3, 5} << 30 << Place::AboveTop;
    QTest::newRow("Normal, rank 20 below every run")
        << GameMode::Normal << std::vector<std::int32_t>{10, 20} << 2 << Place::BelowBottom;
    QTest::newRow("Normal, one run")
        << GameMode::Normal << std::vector<std::int32_t>{25} << 0 << Place::BelowBottom;
    QTest::newRow("Normal, from 0")
        << GameMode::Normal << std::vector<std::int32_t>{0, 0, 7} << 0 << Place::Inside;
    QTest::newRow("Normal, every run 0")
        << GameMode::Normal << std::vector<std::int32_t>{0, 0} << 0 << Place::Inside;
    // 9 to 11 by 1: the top of the scale is a label too.
    QTest::newRow("Normal, a label at the top")
        << GameMode::Normal << std::vector<std::int32_t>{10} << 10 << Place::Inside;
    QTest::newRow("Survival") << GameMode::Survival << std::vector<std::int32_t>{1630, 2890, 455}
                              << 1500 << Place::Inside;
    QTest::newRow("no runs") << GameMode::Survival << std::vector<std::int32_t>{} << 1500
                             << Place::Inside;
}

void TestPlotScale::scale() {
    QFETCH(GameMode, mode);
    QFETCH(std::vector<std::int32_t>, results);
    QFETCH(std::int32_t, threshold);
    QFETCH(PlotScale::Place, rule);

    const PlotScale scale = ScalePlot(Points(results), mode, threshold);
    QCOMPARE(scale.rule, rule);
    QVERIFY(scale.low >= 0);
    QVERIFY(scale.low < scale.high);
    const auto [least, most] = results.empty()
                                   ? std::pair{threshold, threshold}
                                   : std::pair{*std::min_element(results.begin(), results.end()),
                                               *std::max_element(results.begin(), results.end())};
    // Every result inside, with a margin that leaves them most of the plot.
    QVERIFY(scale.low <= least && (least == 0 || scale.low < least));
    QVERIFY(scale.high > most);
    if (most > least)
        QVERIFY2((most - least) / (scale.high - scale.low) >= 0.8,
                 qPrintable(QString::number(scale.high - scale.low)));

    // A few round labels, evenly spaced, inside the scale.
    QVERIFY2(scale.ticks.size() >= 2 && scale.ticks.size() <= 5,
             qPrintable(QString::number(scale.ticks.size())));
    const std::int32_t step = scale.ticks[1] - scale.ticks[0];
    QVERIFY2(RoundStep(mode, step), qPrintable(QString::number(step)));
    for (std::size_t i = 0; i < scale.ticks.size(); ++i) {
        QCOMPARE(scale.ticks[i] % step, 0);
        QVERIFY(scale.ticks[i] >= scale.low && scale.ticks[i] <= scale.high);
        if (i > 0)
            QCOMPARE(scale.ticks[i] - scale.ticks[i - 1], step);
    }
    // No round value left out at either end.
    QVERIFY(scale.ticks.front() - step < scale.low);
    QVERIFY(scale.ticks.back() + step > scale.high);

    // Time has the same margin: a tenth of the span on each side, a lone run in the middle.
    if (results.empty())
        return;
    const qint64 first = Ms(1, 20, 0);
    const qint64 last = Ms(int(results.size()), 20, 0);
    const qint64 margin = (last - first) / 10;
    if (last > first) {
        QCOMPARE(scale.firstMs, first - margin);
        QCOMPARE(scale.lastMs, last + margin);
    } else {
        QVERIFY(scale.firstMs < first && scale.lastMs > last);
        QCOMPARE((scale.firstMs + scale.lastMs) / 2, first);
    }
}

void TestPlotScale::timeLabels_data() {
    QTest::addColumn<std::vector<qint64>>("starts");
    // The offset from UTC that each start's stamp names.
    QTest::addColumn<std::vector<std::int32_t>>("offsets");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    constexpr std::int32_t Nine = 9 * 3600;
    QTest::newRow("two runs on one day")
        << std::vector<qint64>{Ms(20, 9, 41), Ms(20, 10, 15)}
        << std::vector<std::int32_t>{Nine, Nine} << "2026-12-20 09:41"
        << "10:15";
    QTest::newRow("runs on two days")
        << std::vector<qint64>{Ms(20, 9, 41), Ms(20, 12, 0), Ms(21, 8, 5)}
        << std::vector<std::int32_t>{Nine, Nine, Nine} << "2026-12-20"
        << "2026-12-21";
    QTest::newRow("one run") << std::vector<qint64>{Ms(20, 9, 41)}
                             << std::vector<std::int32_t>{Nine} << "2026-12-20 09:41"
                             << "";
    // 23:30 and 00:30 in Tokyo are two days there, one in UTC.
    QTest::newRow("around midnight, stamped in Tokyo")
        << std::vector<qint64>{Ms(20, 23, 30), Ms(21, 0, 30)}
        << std::vector<std::int32_t>{Nine, Nine} << "2026-12-20"
        << "2026-12-21";
    QTest::newRow("around midnight, stamped in UTC")
        << std::vector<qint64>{Ms(20, 23, 30), Ms(21, 0, 30)} << std::vector<std::int32_t>{0, 0}
        << "2026-12-20 14:30"
        << "15:30";
    // A player who flew from Tokyo to Paris: each start on the clock the player had then,
    // whatever the zone of the machine that shows them.
    QTest::newRow("each start in its own offset")
        << std::vector<qint64>{Ms(20, 9, 41), Ms(20, 23, 0)}
        << std::vector<std::int32_t>{Nine, 3600} << "2026-12-20 09:41"
        << "15:00";
    QTest::newRow("no runs") << std::vector<qint64>{} << std::vector<std::int32_t>{} << ""
                             << "";
}

void TestPlotScale::timeLabels() {
    QFETCH(std::vector<qint64>, starts);
    QFETCH(std::vector<std::int32_t>, offsets);
    QFETCH(QString, first);
    QFETCH(QString, last);
    std::vector<PlotPoint> points;
    for (std::size_t i = 0; i < starts.size(); ++i)
        points.push_back({starts[i], 10, 10, offsets[i]});
    const TimeLabels labels = TimeAxisLabels(points);
    QCOMPARE(labels.first, first);
    QCOMPARE(labels.last, last);
}

QTEST_GUILESS_MAIN(TestPlotScale)
#include "tst_plot_scale.moc"
