/*
 * Draws a list's runs as a chart against time and puts the same results into words. setRuns
 * computes the scale, the time labels and the accessible description from the runs and asks for a
 * repaint; painting then reads that stored state, so the runs, mode and threshold have to be
 * replaced together. Two mappings in paintEvent turn dates and results into positions, and the
 * mode decides which way the values run. The runs must come in order of date: the last one is told
 * as the newest, and the best line is drawn from one to the next.
 */
#include "screens/history/history_plot.h"

#include "screens/look.h"

#include <QPainter>
#include <QPainterPath>

namespace sorobina {

namespace {

const QColor PlotBack(255, 255, 255);
const QColor PointColour(0, 0, 255);
const QColor BestColour(255, 0, 255);
const QColor RuleColour(0, 160, 0);
const QColor TickColour(224, 224, 224);

// Room for the legend above, the value labels at the left and the times below.
constexpr int LegendHeight = 14;
constexpr int LeftMargin = 52;
constexpr int BottomMargin = 16;
constexpr int Margin = 6;
// The radius of a run's dot, so it is 4 pixels across, in the plot and in the legend alike.
constexpr double Dot = 2.0;

QPen RulePen() {
    return QPen(RuleColour, 1, Qt::DashLine);
}

// The legend above the plot, ending at right: a dot for each run, the line of the best so far
// and the rule of rank 20, each drawn as in the plot before its name.
void DrawLegend(QPainter& painter, int right) {
    constexpr int Sample = 14;
    constexpr int Gap = 10;
    const double middle = Margin + LegendHeight / 2.0;
    // The widths hold for the font the painter has now, so the caller must set it first.
    const QFontMetrics metrics = painter.fontMetrics();
    // Places one item and moves right to where the next must end, so the items are laid out from
    // right to left. With right at 300 and a name 20 wide, the name starts at 280, its sample runs
    // from 263 to 277, and right becomes 253.
    const auto item = [&](const QString& name, const auto& drawSample) {
        const int textLeft = right - metrics.horizontalAdvance(name);
        painter.setPen(QColor(0, 0, 0));
        painter.drawText(QRect(textLeft, Margin, right - textLeft, LegendHeight), Qt::AlignVCenter,
                         name);
        drawSample(QLineF(textLeft - 3 - Sample, middle, textLeft - 3, middle));
        right = textLeft - 3 - Sample - Gap;
    };
    item(QStringLiteral("20位"), [&](const QLineF& sample) {
        painter.setPen(RulePen());
        painter.drawLine(sample);
    });
    item(QStringLiteral("最高"), [&](const QLineF& sample) {
        painter.setPen(QPen(BestColour, 2));
        painter.drawLine(sample);
    });
    item(QStringLiteral("各回"), [&](const QLineF& sample) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(PointColour);
        painter.drawEllipse(sample.center(), Dot, Dot);
    });
}

} // namespace

HistoryPlot::HistoryPlot(QWidget* parent) : QWidget(parent) {
    // The palette's white fills the widget before paintEvent runs, which therefore draws no
    // background itself.
    SetBackColor(*this, PlotBack);
}

QString HistoryPlot::ResultText(GameMode mode, std::int32_t result) {
    switch (mode) {
    case GameMode::Normal:
        return QString::number(result) + QStringLiteral("問");
    case GameMode::Survival:
        return QString::number(result) + QStringLiteral("点");
    case GameMode::Contest:
        break;
    }
    // Contest results are in tenths of a second: 834 gives 834 / 600 = 1 minute, 234 / 10 = 23
    // seconds and 4 tenths, 「1分23秒4」. The seconds are padded to two digits, so 605 gives 「1分00秒5」.
    return QStringLiteral("%1分%2秒%3")
        .arg(result / 600)
        .arg((result % 600) / 10, 2, 10, QLatin1Char('0'))
        .arg(result % 10);
}

QString HistoryPlot::AxisText(GameMode mode, std::int32_t value) {
    if (mode != GameMode::Contest)
        return ResultText(mode, value);
    // Drops the parts that are zero, unlike ResultText: 900 gives 「1分30秒」, 1200 gives 「2分」 and 125
    // gives 「12.5秒」. Zero itself still gives 「0秒」.
    const std::int32_t minutes = value / 600;
    const std::int32_t tenths = value % 600;
    QString seconds = QString::number(tenths / 10);
    if (tenths % 10 != 0)
        seconds += QLatin1Char('.') + QString::number(tenths % 10);
    if (minutes == 0)
        return seconds + QStringLiteral("秒");
    return QString::number(minutes) + QStringLiteral("分") +
           (tenths == 0 ? QString() : seconds + QStringLiteral("秒"));
}

// Empty while the rule lies inside the scale, where paintEvent draws it as a line instead.
QString HistoryPlot::RuleNote() const {
    switch (scale_.rule) {
    case PlotScale::Place::Inside:
        break;
    case PlotScale::Place::AboveTop:
        return QStringLiteral("20位 %1 ↑").arg(ResultText(mode_, threshold_));
    case PlotScale::Place::BelowBottom:
        return QStringLiteral("20位 %1 ↓").arg(ResultText(mode_, threshold_));
    }
    return QString();
}

void HistoryPlot::setRuns(std::vector<PlotPoint> points, GameMode mode, std::int32_t threshold) {
    points_ = std::move(points);
    mode_ = mode;
    threshold_ = threshold;
    // Works on points_, since points has been moved from.
    scale_ = ScalePlot(points_, mode, threshold);
    timeLabels_ = TimeAxisLabels(points_);
    QString summary = QStringLiteral("20位 %1").arg(ResultText(mode, threshold));
    // back() needs at least one run; without any, the description holds just the rank-20 result.
    if (!points_.empty())
        summary = QStringLiteral("%1 回、最新 %2、最高 %3、")
                      .arg(points_.size())
                      .arg(ResultText(mode, points_.back().result),
                           ResultText(mode, points_.back().best)) +
                  summary;
    setAccessibleDescription(summary);
    update();
}

void HistoryPlot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(ScreenFont(PGothic, 8));
    const QRect area(LeftMargin, Margin + LegendHeight, width() - LeftMargin - Margin,
                     height() - Margin - LegendHeight - BottomMargin);
    painter.setPen(QColor(0, 0, 0));
    // The outline reaches one pixel past the rectangle's width and height, hence the -1.
    painter.drawRect(area.adjusted(0, 0, -1, -1));

    if (points_.empty()) {
        painter.drawText(area, Qt::AlignCenter, QStringLiteral("まだ記録がありません"));
        // Has to leave before the mappings and the front() below, which need at least one run.
        return;
    }

    const QRectF inner = QRectF(area).adjusted(4, 4, -4, -4);
    // firstMs falls on the left edge and lastMs on the right, so the scale must span more than 0
    // ms.
    const auto x = [&](qint64 ms) {
        return inner.left() +
               inner.width() * double(ms - scale_.firstMs) / double(scale_.lastMs - scale_.firstMs);
    };
    // The better result is drawn higher: more in Normal and Survival, less in Contest.
    const auto y = [&](double v) {
        // On a scale from 0 to 40, a value of 30 has the share 0.75: three quarters of the way up
        // in Normal and Survival, three quarters of the way down in Contest.
        const double share = (v - scale_.low) / (scale_.high - scale_.low);
        return mode_ == GameMode::Contest ? inner.top() + inner.height() * share
                                          : inner.bottom() - inner.height() * share;
    };

    // The round values: a faint line across and a label at the left.
    for (const std::int32_t tick : scale_.ticks) {
        painter.setPen(TickColour);
        painter.drawLine(QPointF(inner.left(), y(tick)), QPointF(inner.right(), y(tick)));
        painter.setPen(QColor(0, 0, 0));
        painter.drawText(QRectF(0, y(tick) - 7, LeftMargin - 4, 14),
                         Qt::AlignRight | Qt::AlignVCenter, AxisText(mode_, tick));
    }

    painter.setPen(RulePen());
    // A rule beyond the scale would be mapped outside the frame, so it gets no line, just its note
    // in the corner at the edge it lies beyond.
    if (scale_.rule == PlotScale::Place::Inside) {
        painter.drawLine(QPointF(inner.left(), y(threshold_)),
                         QPointF(inner.right(), y(threshold_)));
        painter.drawText(QRectF(inner.right() - 40, y(threshold_) - 14, 40, 14),
                         Qt::AlignRight | Qt::AlignBottom, QStringLiteral("20位"));
    } else {
        painter.setPen(RuleColour);
        const bool top = scale_.rule == PlotScale::Place::AboveTop;
        painter.drawText(area.adjusted(4, 2, -4, -2),
                         Qt::AlignRight | (top ? Qt::AlignTop : Qt::AlignBottom), RuleNote());
    }

    // The best so far is a staircase: level at the old best up to a run's date, then straight to
    // the new one. A slanted line would show bests that no run had reached. For the first run both
    // steps have no length.
    QPainterPath best;
    best.moveTo(x(points_.front().startedMs), y(points_.front().best));
    for (const PlotPoint& p : points_) {
        best.lineTo(x(p.startedMs), best.currentPosition().y());
        best.lineTo(x(p.startedMs), y(p.best));
    }
    best.lineTo(inner.right(), best.currentPosition().y());
    painter.setPen(QPen(BestColour, 2));
    // The painter has no brush yet. Were the dots' brush set before this, the path would be filled
    // as an area.
    painter.drawPath(best);

    painter.setPen(Qt::NoPen);
    painter.setBrush(PointColour);
    for (const PlotPoint& p : points_)
        painter.drawEllipse(QPointF(x(p.startedMs), y(p.result)), Dot, Dot);

    DrawLegend(painter, area.right());

    painter.setPen(QColor(0, 0, 0));
    const QRect times(area.left(), area.bottom() + 2, area.width(), BottomMargin - 2);
    painter.drawText(times, Qt::AlignLeft | Qt::AlignTop, timeLabels_.first);
    painter.drawText(times, Qt::AlignRight | Qt::AlignTop, timeLabels_.last);
}

} // namespace sorobina
