/*
 * Shows a range's pairs as a coloured grid that can be pointed at or walked with the arrow keys.
 * setCells replaces the cells and derives from them the range's bounds and the colour scale, which
 * painting, hit testing and the legend share. The geometry is not stored: it is worked out from
 * the widget's current size at each use, so drawing and pointing agree after a resize. An arrow
 * key goes through Choose, which moves the frame, updates the description and tooltip and emits
 * the spoken text. The chosen cell is kept as an index into the cells, so it must be dropped
 * whenever they are replaced.
 */
#include "screens/history/pair_map.h"

#include "model/game_state.h"
#include "screens/battle/question.h"
#include "screens/look.h"

#include <QAccessible>
#include <QDate>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace sorobina {

namespace {

const QColor Fast(0, 255, 0);
const QColor Middle(255, 255, 0);
const QColor Slow(255, 0, 0);
const QColor NeverAsked(192, 192, 192);

// Room for the numbers above and left of the grid, and for the legend at the right.
constexpr int Labels = 16;
// The names in the legend, in the size of the screen's smallest texts, and the room beside the
// grid for the legend: its largest box and the longest name, 「前回誤答」.
constexpr qreal LegendPoints = 9;
// Where the grid fits, the 8-pixel gap, a box of up to 24 and the space after it take 35 pixels,
// which leaves 53 for a name.
constexpr int LegendWidth = 88;

// Gives a at t = 0 and b at t = 1; t must stay between them, as fromRgbF takes parts from 0 to 1.
QColor Blend(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// The mark of a pair whose last asking had a wrong answer: a black square in the middle of
// its box, a third of a cell of size wide.
void DrawMark(QPainter& painter, const QRect& box, int size) {
    // At least 2 pixels, so that the mark can be seen in small cells: a cell of 5 gives 2, one of
    // 24 gives 8.
    const int dot = std::max(2, size / 3);
    painter.fillRect(QRect(box.center() - QPoint(dot / 2, dot / 2), QSize(dot, dot)),
                     QColor(0, 0, 0));
}

// The ring of a pair whose review is due: a black circle inside its box, half a cell of size
// wide and at least 3 pixels, its line within the cell.
void DrawRing(QPainter& painter, const QRect& box, int size) {
    const int line = std::max(1, size / 10);
    // The line's width comes off the cell first, as half of it lies outside the circle. A cell of
    // 20 has a line of 2 and a ring of 10; in a cell of 3 the limit is 3 - 1 = 2.
    const int ring = std::max(1, std::min(size - line, std::max(3, size / 2)));
    // Restored below, so that the antialiasing and the pen do not carry over to what is drawn
    // next.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 0), line));
    painter.setBrush(Qt::NoBrush);
    // center() names a pixel, whose middle lies half a pixel further on in the painter's
    // coordinates.
    painter.drawEllipse(QRectF(box.center().x() + 0.5 - ring / 2.0,
                               box.center().y() + 0.5 - ring / 2.0, ring, ring));
    painter.restore();
}

// nextReview counts days from 1970-01-01, so 20000 is 2024-10-04.
QDate NextReview(const MapCell& cell) {
    return QDate(1970, 1, 1).addDays(cell.nextReview);
}

QString Seconds(double tenths) {
    return QString::number(tenths / 10.0, 'f', 1);
}

// The word a cell's spoken description gives for its pair's class.
QString ClassWord(PairClass state) {
    switch (state) {
    case PairClass::New:
        return QStringLiteral("未出題");
    case PairClass::NotYetKnown:
        return QStringLiteral("まだ");
    case PairClass::Due:
        return QStringLiteral("復習");
    case PairClass::Known:
        return QStringLiteral("覚えた");
    }
    return {};
}

} // namespace

PairMap::PairMap(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    // Takes the focus by Tab and by click; without it the arrow keys would not reach
    // keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
}

void PairMap::setCells(std::vector<MapCell> cells, std::uint8_t rangeIndex) {
    cells_ = std::move(cells);
    // An index beyond the table falls back to the first range.
    const NumberRange& range = NumberRanges[rangeIndex < NumberRanges.size() ? rangeIndex : 0];
    low_ = range.Low;
    // Both ends belong to the range: -3 to 9 makes 13 numbers.
    count_ = range.High - range.Low + 1;
    double slowest = 0;
    int asked = 0;
    int marked = 0;
    for (const MapCell& cell : cells_) {
        // A cell without a median, never answered right, does not stretch the scale.
        if (cell.medianTenths)
            slowest = std::max(slowest, *cell.medianTenths);
        asked += cell.asked > 0;
        marked += cell.lastWrong;
    }
    // A slowest median of 23 tenths gives 2.3, rounded up to 3 seconds. With no median at all the
    // scale is still 1, which keeps CellColour from dividing by 0.
    scaleSeconds_ = std::max(1, int(std::ceil(slowest / 10.0)));
    setAccessibleDescription(
        QStringLiteral("%1 組のうち出題 %2 組、前回誤答 %3 組、復習 %4 組、目盛り 0 から %5 秒")
            .arg(cells_.size())
            .arg(asked)
            .arg(marked)
            .arg(CountClasses(cells_).due)
            .arg(scaleSeconds_));
    // The index belongs to the old cells and could lie past the end of the new ones.
    chosen_.reset();
    update();
}

// 0 means that no range has been set yet, and callers must test for it before they divide by the
// size. With a range it is at least 1, even in a widget too small for the grid.
int PairMap::cellSize() const {
    if (count_ == 0)
        return 0;
    // The smaller side decides, as cells are square. A widget of 424 by 336 leaves 320 both ways,
    // so 20 numbers get cells of 16.
    const int side = std::min(width() - LegendWidth - Labels, height() - Labels);
    return std::max(1, side / count_);
}

// With low_ at 1 and cells of 16, the pair 3 and 4 has its corner at 16 + 2 * 16 = 48 across and
// 16 + 3 * 16 = 64 down.
QPoint PairMap::CellCorner(int first, int second) const {
    const int size = cellSize();
    return QPoint(Labels + (first - low_) * size, Labels + (second - low_) * size);
}

std::optional<MapCell> PairMap::CellAt(QPoint point) const {
    const int size = cellSize();
    // Points in the margins are turned away before the division, which rounds towards zero and
    // would count a point just left of the grid as in its first column.
    if (size == 0 || point.x() < Labels || point.y() < Labels)
        return std::nullopt;
    // The inverse of CellCorner: with low_ at 1 and cells of 16, x = 50 gives 34 / 16 = 2, the
    // number 3. A point past the last cell gives a number for which the search finds no pair.
    const int first = low_ + (point.x() - Labels) / size;
    const int second = low_ + (point.y() - Labels) / size;
    const auto it = std::find_if(cells_.begin(), cells_.end(), [&](const MapCell& cell) {
        return cell.first == first && cell.second == second;
    });
    if (it == cells_.end())
        return std::nullopt;
    return *it;
}

QColor PairMap::CellColour(const MapCell& cell) const {
    if (cell.asked == 0)
        return NeverAsked;
    // Asked but never answered right: as slow as the scale goes.
    const double t =
        cell.medianTenths ? std::min(1.0, *cell.medianTenths / (scaleSeconds_ * 10.0)) : 1.0;
    // Two blends meet at the middle of the scale. On a scale of 3 seconds a median of 12 tenths
    // gives t = 0.4, which is 0.8 of the way from Fast to Middle.
    return t < 0.5 ? Blend(Fast, Middle, t * 2) : Blend(Middle, Slow, (t - 0.5) * 2);
}

QString PairMap::CellText(const MapCell& cell) {
    QString text =
        QuestionText(cell.first, cell.second) +
        QStringLiteral(" → %1と%2: %3 回").arg(cell.first).arg(cell.second).arg(cell.asked);
    // A pair never asked has no further figures, so its text ends with 「0 回」.
    if (cell.asked == 0)
        return text;
    text += cell.medianTenths ? QStringLiteral("、中央値 %1 秒").arg(Seconds(*cell.medianTenths))
                              : QStringLiteral("、中央値 なし");
    return text + QStringLiteral("、誤答 %1、次の復習 %2")
                      .arg(cell.wrong)
                      .arg(NextReview(cell).toString(QStringLiteral("yyyy-MM-dd")));
}

QString PairMap::CellSpoken(const MapCell& cell) {
    QStringList parts = {QStringLiteral("%1と%2 ").arg(cell.first).arg(cell.second) +
                             QuestionText(cell.first, cell.second),
                         QStringLiteral("%1 回").arg(cell.asked)};
    // A pair never asked skips its figures and its review date but still gets its class word.
    if (cell.asked > 0) {
        parts << (cell.medianTenths
                      ? QStringLiteral("中央値 %1 秒").arg(Seconds(*cell.medianTenths))
                      : QStringLiteral("中央値 なし"))
              << QStringLiteral("誤答 %1").arg(cell.wrong);
    }
    parts << ClassWord(cell.state);
    if (cell.lastWrong)
        parts << QStringLiteral("前回誤答");
    if (cell.asked > 0)
        parts << QStringLiteral("次の復習 ") +
                     NextReview(cell).toString(QStringLiteral("yyyy年M月d日"));
    return parts.join(QStringLiteral("、"));
}

std::optional<MapCell> PairMap::ChosenCell() const {
    if (!chosen_)
        return std::nullopt;
    // A copy, so it outlives a later setCells. The index is valid because setCells clears it and
    // Choose sets it from a cell it has found.
    return cells_[*chosen_];
}

bool PairMap::Choose(int first, int second) {
    const auto it = std::find_if(cells_.begin(), cells_.end(), [&](const MapCell& cell) {
        return cell.first == first && cell.second == second;
    });
    // Leaves before anything changes, so the frame, the description and the tooltip stay with the
    // cell chosen before.
    if (it == cells_.end())
        return false;
    chosen_ = std::size_t(it - cells_.begin());
    setAccessibleDescription(CellText(*it));
    QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
    const int size = cellSize();
    // The tooltip is placed from the cell's lower right corner, so that it does not start on top
    // of the cell.
    QToolTip::showText(mapToGlobal(CellCorner(first, second) + QPoint(size, size)), CellText(*it),
                       this);
    update();
    // Emitted once the choice is stored, so a receiver that asks ChosenCell gets this cell.
    emit cellChosen(CellSpoken(*it));
    return true;
}

void PairMap::keyPressEvent(QKeyEvent* event) {
    // The second number grows downwards, so Up takes one from it and Down adds one.
    static constexpr std::array<std::pair<int, QPoint>, 4> steps = {{{Qt::Key_Left, {-1, 0}},
                                                                     {Qt::Key_Right, {1, 0}},
                                                                     {Qt::Key_Up, {0, -1}},
                                                                     {Qt::Key_Down, {0, 1}}}};
    const auto step = std::find_if(steps.begin(), steps.end(),
                                   [event](const auto& s) { return s.first == event->key(); });
    if (cells_.empty() || step == steps.end()) {
        // Other keys go on to the base class, which lets the window around the map have them.
        QWidget::keyPressEvent(event);
        return;
    }
    // The first key puts the frame on the first cell; a step off the map stays where it is.
    if (!chosen_) {
        Choose(cells_.front().first, cells_.front().second);
        return;
    }
    // Refers to the cell and not to chosen_, so it still names the starting cell while Choose
    // looks for the next.
    const MapCell& from = cells_[*chosen_];
    // A step off the map says the cell again, so that the key is not met with silence.
    if (!Choose(from.first + step->second.x(), from.second + step->second.y()))
        emit cellChosen(CellSpoken(from));
}

bool PairMap::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (const auto cell = CellAt(help->pos()))
            QToolTip::showText(help->globalPos(), CellText(*cell), this);
        else
            QToolTip::hideText();
        // Reported as handled off the cells too; the base class would otherwise go on to its own
        // tooltip handling.
        return true;
    }
    return QWidget::event(event);
}

PairMap::Legend PairMap::LegendBoxes() const {
    // Beside the grid; its cells at least a readable size.
    const int size = cellSize();
    const int left = Labels + count_ * size + 8;
    const int box = std::clamp(size, 12, 24);
    // At least 80 pixels high, so that a small grid still leaves room for the scale: three boxes
    // of 12 with their gaps take 56, and the bar gets 24.
    const int bottom = Labels + std::max(count_ * size, 80);
    // Stacked upwards from the bottom, the bar taking what is left. For 20 cells of 16 the bottom
    // is 336, the boxes start at 320, 298 and 276, and the bar is 276 - 8 - 16 = 252 high.
    const QRect due(left, bottom - box, box, box);
    const QRect mark(left, due.top() - 6 - box, box, box);
    const QRect grey(left, mark.top() - 6 - box, box, box);
    return {QRect(left, Labels, 12, grey.top() - 8 - Labels), grey, mark, due};
}

void PairMap::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(ScreenFont(PGothic, 7));
    const int size = cellSize();
    if (size == 0)
        return;

    for (const MapCell& cell : cells_) {
        const QRect box(CellCorner(cell.first, cell.second), QSize(size, size));
        painter.fillRect(box, CellColour(cell));
        if (cell.lastWrong)
            DrawMark(painter, box, size);
        if (cell.state == PairClass::Due)
            DrawRing(painter, box, size);
    }

    // Drawn after the cells, because its line of 2 pixels straddles the cell's edge and a
    // neighbour's fill would cover part of it.
    if (chosen_) {
        painter.setPen(QPen(QColor(0, 0, 255), 2));
        painter.drawRect(
            QRect(CellCorner(cells_[*chosen_].first, cells_[*chosen_].second), QSize(size, size)));
    }

    // The numbers along both edges: every one where there is room, else the ends and 0.
    painter.setPen(QColor(0, 0, 0));
    const int step = size >= 12 ? 1 : 0;
    for (int i = 0; i < count_; ++i) {
        const int n = low_ + i;
        // With small cells a range from -3 to 9 shows just -3, 0 and 9.
        if (step == 0 && i != 0 && i != count_ - 1 && n != 0)
            continue;
        const QString label = QString::number(n);
        // Wider than the cell by 8 pixels on each side, since drawText cuts off what lies outside
        // its rectangle and a number can be wider than a small cell.
        painter.drawText(QRect(Labels + i * size - 8, 0, size + 16, Labels),
                         Qt::AlignHCenter | Qt::AlignVCenter, label);
        painter.drawText(QRect(0, Labels + i * size - 4, Labels - 2, size + 8),
                         Qt::AlignRight | Qt::AlignVCenter, label);
    }

    // Unpacked by position, so the names must keep the order of Legend's members.
    const auto [bar, grey, mark, due] = LegendBoxes();
    QLinearGradient gradient(bar.topLeft(), bar.bottomLeft());
    gradient.setColorAt(0, Fast);
    // The same three colours at the same places as in CellColour; a change to one needs the other.
    gradient.setColorAt(0.5, Middle);
    gradient.setColorAt(1, Slow);
    painter.fillRect(bar, gradient);
    painter.drawRect(bar.adjusted(0, 0, -1, -1));
    // Serves the three boxes below the bar, which share their left edge and width.
    const int textLeft = mark.right() + 4;
    const int textWidth = width() - textLeft;
    const int barText = bar.right() + 3;
    painter.drawText(QRect(barText, bar.top() - 2, width() - barText, 12),
                     Qt::AlignLeft | Qt::AlignTop, QStringLiteral("0 秒"));
    // Half the scale, with decimals just where needed: a scale of 3 gives 1.5, one of 4 gives 2.
    painter.drawText(QRect(barText, bar.center().y() - 6, width() - barText, 12),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("%1 秒").arg(QString::number(scaleSeconds_ / 2.0, 'g', 3)));
    painter.drawText(QRect(barText, bar.bottom() - 10, width() - barText, 12),
                     Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("%1 秒").arg(scaleSeconds_));

    // The numbers' size would leave the names too small to read.
    painter.setFont(ScreenFont(PGothic, LegendPoints));
    painter.fillRect(grey, NeverAsked);
    painter.drawText(QRect(textLeft, grey.top(), textWidth, grey.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("未出題"));
    painter.fillRect(mark, Middle);
    // Takes the grid's cell size and not the box's, so that the sample is as large as the marks on
    // the map.
    DrawMark(painter, mark, size);
    painter.drawText(QRect(textLeft, mark.top(), textWidth, mark.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("前回誤答"));
    painter.fillRect(due, Fast);
    DrawRing(painter, due, size);
    painter.drawText(QRect(textLeft, due.top(), textWidth, due.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("復習"));
}

} // namespace sorobina
