#include "screens/history/history.h"

#include "host/host.h"
#include "model/game_state.h"
#include "screens/history/history_plot.h"
#include "screens/history/pair_map.h"
#include "screens/look.h"

#include <QLabel>
#include <QPushButton>
#include <array>

namespace sorobina {

namespace {

QLabel* MakeLabel(QWidget* parent, const char* name, const char16_t* accessibleName, QRect geometry,
                  qreal points) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAccessibleName(QString::fromUtf16(accessibleName));
    label->setGeometry(geometry);
    label->setFont(ScreenFont(PGothic, points));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

QString ListName(GameMode mode, int level) {
    static constexpr std::array<const char16_t*, 3> modes = {u"ノーマル", u"サバイバル",
                                                             u"コンテスト"};
    static constexpr std::array<int, 3> steps = {1, 10, 20};
    static constexpr std::array<const char16_t*, 3> units = {u"分モード", u"秒モード", u"問モード"};
    const auto m = static_cast<std::size_t>(mode);
    return QString::fromUtf16(modes[m]) + QLatin1Char(' ') + QString::number(level * steps[m]) +
           QString::fromUtf16(units[m]);
}

QString SlowestText(const std::vector<MapCell>& slowest) {
    QString text = QStringLiteral("遅いペア");
    if (slowest.empty())
        return text + QStringLiteral("\nまだありません");
    for (std::size_t i = 0; i < slowest.size(); ++i) {
        const MapCell& cell = slowest[i];
        text += QStringLiteral("\n%1. %2と%3  %4 秒")
                    .arg(i + 1)
                    .arg(cell.first)
                    .arg(cell.second)
                    .arg(QString::number(*cell.medianTenths / 10.0, 'f', 1));
    }
    return text;
}

} // namespace

History::History(Host& host, GameState& state, GameMode mode, int level, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("History"));
    setWindowTitle(QStringLiteral("成績"));
    setAccessibleName(QStringLiteral("成績"));
    MakeFixedWindow(*this, 6855, 6015);

    HistorySummary summary;
    const Status read = ReadHistory(host, summary);
    const ListHistory& list = summary.of(mode, level);
    const std::uint8_t rangeIndex = state.settings.RangeIndex;
    points = PlotPoints(list, mode);
    cells = MapCells(list, rangeIndex);
    slowest = SlowestPairs(cells, 5);

    const QString range = rangeIndex < NumberRanges.size()
                              ? QString::fromLatin1(NumberRanges[rangeIndex].Label).trimmed()
                              : QString();
    Label1 = MakeLabel(this, "Label1", u"成績の一覧", TwipsRect(240, 120, 6375, 375), 12);
    Label1->setText(ListName(mode, level) + QStringLiteral("　範囲 ") + range);

    Plot1 = new HistoryPlot(this);
    Plot1->setObjectName(QStringLiteral("Plot1"));
    Plot1->setAccessibleName(QStringLiteral("成績の推移"));
    Plot1->setGeometry(TwipsRect(240, 540, 6375, 2100));
    Plot1->setRuns(points, mode, state.records.at(mode, level, RecordTable::Ranks).Score);

    Map1 = new PairMap(this);
    Map1->setObjectName(QStringLiteral("Map1"));
    Map1->setAccessibleName(QStringLiteral("ペアごとの時間"));
    Map1->setGeometry(TwipsRect(240, 2760, 4020, 2520));
    Map1->setCells(cells, rangeIndex);

    Label2 = MakeLabel(this, "Label2", u"遅いペア", TwipsRect(4320, 2760, 2295, 1740), 11);
    Label2->setText(SlowestText(slowest));

    std::int64_t questions = 0;
    for (const MapCell& cell : cells)
        questions += cell.asked;
    Label3 = MakeLabel(this, "Label3", u"件数", TwipsRect(4320, 4560, 2295, 720), 11);
    QString counts = QStringLiteral("対局 %1 回\n問題 %2 問").arg(points.size()).arg(questions);
    if (summary.skippedLines > 0)
        counts += QStringLiteral("\n読めない行 %1").arg(summary.skippedLines);
    Label3->setText(counts);

    QStringList notes = state.historyFailures;
    state.historyFailures.clear();
    if (!read.ok())
        notes.prepend(QStringLiteral("%1 を読めませんでした: %2")
                          .arg(QLatin1String(HistoryFileName), read.error()));
    Label4 = MakeLabel(this, "Label4", u"お知らせ", TwipsRect(240, 5340, 4200, 600), 9);
    SetForeColor(*Label4, QColor(255, 0, 0));
    Label4->setText(notes.join(QLatin1Char('\n')));
    Label4->setToolTip(Label4->text());

    Closer = new QPushButton(QStringLiteral("閉じる"), this);
    Closer->setObjectName(QStringLiteral("Closer"));
    Closer->setAccessibleName(Closer->text());
    Closer->setGeometry(TwipsRect(4560, 5400, 2055, 495));
    Closer->setFont(ScreenFont(PGothic, 18));
    connect(Closer, &QPushButton::clicked, this, &History::CloserClick);

    for (QLabel* label : {Label1, Label2, Label3, Label4})
        label->setAccessibleDescription(label->text());
}

void History::CloserClick() {
    reject();
}

} // namespace sorobina
