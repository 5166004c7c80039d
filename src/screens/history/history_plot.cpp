#include "screens/history/history_plot.h"

#include "screens/look.h"

#include <QDateTime>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace sorobina {

namespace {

const QColor PlotBack(255, 255, 255);
const QColor PointColour(0, 0, 255);
const QColor BestColour(255, 0, 255);
const QColor RuleColour(0, 160, 0);

// Room for the value labels at the left and the dates below.
constexpr int LeftMargin = 56;
constexpr int BottomMargin = 16;
constexpr int Margin = 6;

} // namespace

HistoryPlot::HistoryPlot(QWidget* parent) : QWidget(parent) {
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
    return QStringLiteral("%1分%2秒%3")
        .arg(result / 600)
        .arg((result % 600) / 10, 2, 10, QLatin1Char('0'))
        .arg(result % 10);
}

void HistoryPlot::setRuns(std::vector<PlotPoint> points, GameMode mode, std::int32_t threshold) {
    points_ = std::move(points);
    mode_ = mode;
    threshold_ = threshold;
    QString summary = QStringLiteral("20位 %1").arg(ResultText(mode, threshold));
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
    const QRect area(LeftMargin, Margin, width() - LeftMargin - Margin,
                     height() - Margin - BottomMargin);
    painter.setPen(QColor(0, 0, 0));
    painter.drawRect(area.adjusted(0, 0, -1, -1));

    if (points_.empty()) {
        painter.drawText(area, Qt::AlignCenter, QStringLiteral("まだ記録がありません"));
        return;
    }

    std::int32_t low = threshold_;
    std::int32_t high = threshold_;
    for (const PlotPoint& p : points_) {
        low = std::min(low, p.result);
        high = std::max(high, p.result);
    }
    // One value alone is drawn in the middle.
    const double span = low == high ? 2.0 : double(high) - double(low);
    const double base = low == high ? double(low) - 1.0 : double(low);
    const qint64 first = points_.front().startedMs;
    const qint64 last = points_.back().startedMs;
    const QRectF inner = QRectF(area).adjusted(4, 4, -4, -4);
    const auto x = [&](qint64 ms) {
        if (first == last)
            return inner.center().x();
        return inner.left() + inner.width() * double(ms - first) / double(last - first);
    };
    // The better result is drawn higher: more in Normal and Survival, less in Contest.
    const auto y = [&](std::int32_t v) {
        const double share = (double(v) - base) / span;
        return mode_ == GameMode::Contest ? inner.top() + inner.height() * share
                                          : inner.bottom() - inner.height() * share;
    };

    painter.setPen(QPen(RuleColour, 1, Qt::DashLine));
    painter.drawLine(QPointF(inner.left(), y(threshold_)), QPointF(inner.right(), y(threshold_)));
    painter.drawText(QRectF(inner.right() - 40, y(threshold_) - 14, 40, 14),
                     Qt::AlignRight | Qt::AlignBottom, QStringLiteral("20位"));

    QPainterPath best;
    best.moveTo(x(points_.front().startedMs), y(points_.front().best));
    for (const PlotPoint& p : points_) {
        best.lineTo(x(p.startedMs), best.currentPosition().y());
        best.lineTo(x(p.startedMs), y(p.best));
    }
    best.lineTo(inner.right(), best.currentPosition().y());
    painter.setPen(QPen(BestColour, 2));
    painter.drawPath(best);

    painter.setPen(Qt::NoPen);
    painter.setBrush(PointColour);
    for (const PlotPoint& p : points_)
        painter.drawEllipse(QPointF(x(p.startedMs), y(p.result)), 2.0, 2.0);

    painter.setPen(QColor(0, 0, 0));
    if (low == high) {
        painter.drawText(QRectF(0, y(low) - 7, LeftMargin - 4, 14),
                         Qt::AlignRight | Qt::AlignVCenter, ResultText(mode_, low));
    } else {
        const std::int32_t top = mode_ == GameMode::Contest ? low : high;
        const std::int32_t bottom = mode_ == GameMode::Contest ? high : low;
        painter.drawText(QRect(0, area.top(), LeftMargin - 4, 14), Qt::AlignRight | Qt::AlignTop,
                         ResultText(mode_, top));
        painter.drawText(QRect(0, area.bottom() - 14, LeftMargin - 4, 14),
                         Qt::AlignRight | Qt::AlignBottom, ResultText(mode_, bottom));
    }
    const auto date = [](qint64 ms) {
        return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd"));
    };
    const QRect dates(area.left(), area.bottom() + 2, area.width(), BottomMargin - 2);
    painter.drawText(dates, Qt::AlignLeft | Qt::AlignTop, date(first));
    if (last != first)
        painter.drawText(dates, Qt::AlignRight | Qt::AlignTop, date(last));
}

} // namespace sorobina
