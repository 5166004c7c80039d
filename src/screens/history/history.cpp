/*
 * Shows the player's past results for one mode and level: a plot of the games, a map of pair
 * times, the slowest pairs and the counts, for a chosen number range. The constructor builds the
 * widgets and calls Reload, which opens the history file and passes it to ReadSlice. ReadSlice
 * feeds the reader piece by piece, by way of the event loop when the file is large, and ends with
 * the summary. ShowRange derives everything on the screen from that summary, so choosing another
 * range reads nothing again. While file_ is set, reading is still under way; practice started from
 * here leads back to Reload.
 */
#include "screens/history/history.h"

#include "model/game_state.h"
#include "model/history_file.h"
#include "screens/history/history_plot.h"
#include "screens/history/pair_map.h"
#include "screens/look.h"
#include "screens/practice/practice.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <algorithm>
#include <array>
#include <limits>

namespace sorobina {

namespace {

// The label starts without text: accessibleName is only what a screen reader calls it. ShowRange
// writes the texts, except for Label5, whose fixed caption is set in the constructor.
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

// The mode indexes both tables, so their order must follow GameMode. For the second mode and a
// figure of 5 the result is 「サバイバル 5秒モード」.
QString ListName(GameMode mode, int level) {
    static constexpr std::array<const char16_t*, 3> modes = {u"ノーマル", u"サバイバル",
                                                             u"コンテスト"};
    static constexpr std::array<const char16_t*, 3> units = {u"分モード", u"秒モード", u"問モード"};
    const auto m = static_cast<std::size_t>(mode);
    return QString::fromUtf16(modes[m]) + QLatin1Char(' ') +
           QString::number(LevelFigure(mode, level)) + QString::fromUtf16(units[m]);
}

// Where the notes stand alone, and where they stand below the due reviews.
const QRect NotesAlone = TwipsRect(240, 5340, 2055, 600);
const QRect NotesBelow = TwipsRect(240, 5700, 2055, 300);

// The mark of a pair whose last asking had a wrong answer, as the map shows it.
const QString WrongMark = QStringLiteral("■");

// One numbered line for each pair, in the order given. Pair 3 and 4 with a median of 99 tenths and
// a wrong last answer, standing first, becomes 「1. 3と4  9.9 秒 ■」.
QString SlowestText(const std::vector<MapCell>& slowest) {
    QString text = QStringLiteral("遅いペア");
    if (slowest.empty())
        return text + QStringLiteral("\nまだありません");
    for (std::size_t i = 0; i < slowest.size(); ++i) {
        const MapCell& cell = slowest[i];
        text += QStringLiteral("\n%1. %2と%3  ").arg(i + 1).arg(cell.first).arg(cell.second);
        // Without a median the pair has no time to show, and the mark is left out too: 未正解 already
        // says there was no right answer.
        if (!cell.medianTenths) {
            text += QStringLiteral("未正解");
            continue;
        }
        text += QString::number(*cell.medianTenths / 10.0, 'f', 1) + QStringLiteral(" 秒");
        if (cell.lastWrong)
            text += QLatin1Char(' ') + WrongMark;
    }
    return text;
}

// The slowest pairs as they are spoken: 「遅いペア 3と4 9.9 秒 前回誤答、5と6 未正解」.
QString SlowestSpoken(const std::vector<MapCell>& slowest) {
    if (slowest.empty())
        return QStringLiteral("遅いペア まだありません");
    QStringList pairs;
    for (const MapCell& cell : slowest) {
        QString pair = QStringLiteral("%1と%2 ").arg(cell.first).arg(cell.second);
        if (!cell.medianTenths) {
            pairs << pair + QStringLiteral("未正解");
            continue;
        }
        pair += QString::number(*cell.medianTenths / 10.0, 'f', 1) + QStringLiteral(" 秒");
        // The mark of SlowestText is put into words here, as a square says nothing when read
        // aloud.
        if (cell.lastWrong)
            pair += QStringLiteral(" 前回誤答");
        pairs << pair;
    }
    return QStringLiteral("遅いペア ") + pairs.join(QStringLiteral("、"));
}

// A label's lines as one spoken line.
QString OneLine(const QLabel& label, const QString& between) {
    // Empty lines are dropped, so no separator is doubled: "a\n\nb" with "、" gives "a、b".
    return label.text().split(QLatin1Char('\n'), Qt::SkipEmptyParts).join(between);
}

} // namespace

// A range index from the settings that lies outside the table falls back to 0, since range_ is
// used as an index without further checks.
History::History(Host& host, GameState& state, GameMode mode, int level, QWidget* parent)
    : QDialog(parent), host_(host), state_(state), mode_(mode), level_(level),
      range_(state.settings.RangeIndex < NumberRanges.size() ? state.settings.RangeIndex : 0) {
    setObjectName(QStringLiteral("History"));
    setWindowTitle(QStringLiteral("成績"));
    setAccessibleName(QStringLiteral("成績"));
    MakeFixedWindow(*this, 6855, 6015);
    EnterPressesFocusedButton(*this);

    Label1 = MakeLabel(this, "Label1", u"成績の一覧", TwipsRect(240, 120, 4320, 375), 12);

    Label5 = MakeLabel(this, "Label5", u"範囲", TwipsRect(4620, 120, 540, 375), 12);
    Label5->setText(QStringLiteral("範囲"));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setAccessibleName(QStringLiteral("範囲"));
    Combo1->setGeometry(TwipsRect(5160, 90, 1455, 405));
    Combo1->setFont(ScreenFont(PGothic, 12));
    // Added in index order, so that an entry's position in the drop-down is its range index;
    // Combo1Change relies on this.
    for (std::uint8_t i = 0; i < NumberRanges.size(); ++i)
        Combo1->addItem(RangeText(i));
    Combo1->setCurrentIndex(range_);
    Label5->setBuddy(Combo1);
    // The activated signal comes from the player's choice alone, not from setCurrentIndex, so
    // Combo1Change can set the index itself without being called again.
    connect(Combo1, &QComboBox::activated, this, &History::Combo1Change);

    Plot1 = new HistoryPlot(this);
    Plot1->setObjectName(QStringLiteral("Plot1"));
    Plot1->setAccessibleName(QStringLiteral("成績の推移"));
    Plot1->setGeometry(TwipsRect(240, 540, 6375, 2100));

    Map1 = new PairMap(this);
    Map1->setObjectName(QStringLiteral("Map1"));
    Map1->setAccessibleName(QStringLiteral("ペアごとの時間"));
    Map1->setGeometry(TwipsRect(240, 2760, 4020, 2520));

    Label2 = MakeLabel(this, "Label2", u"遅いペア", TwipsRect(4320, 2760, 2295, 1380), 10);
    Label3 = MakeLabel(this, "Label3", u"件数", TwipsRect(4320, 4200, 2295, 1140), 10);

    // The notices wrap at the area's width and scroll within it, so that each of them can be
    // seen however long they are (a time and a file name do not break).
    Notes = new QScrollArea(this);
    Notes->setObjectName(QStringLiteral("Notes"));
    Notes->setAccessibleName(QStringLiteral("お知らせ"));
    Notes->setGeometry(NotesAlone);
    Notes->setFrameShape(QFrame::NoFrame);
    // Kept out of the tab order; a screen reader gets the notices through Reading instead.
    Notes->setFocusPolicy(Qt::NoFocus);
    Notes->setWidgetResizable(true);
    Notes->setBackgroundRole(QPalette::Window);
    Label4 = MakeLabel(Notes, "Label4", u"お知らせ", TwipsRect(0, 0, 2055, 600), 9);
    SetForeColor(*Label4, QColor(255, 0, 0));
    Notes->setWidget(Label4);
    Label6 = MakeLabel(this, "Label6", u"今日の復習", TwipsRect(240, 5400, 2055, 495), 11);
    Label6->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    Renshu = MakePushButton(this, QStringLiteral("Renshu"), QStringLiteral("苦手を練習"),
                            TwipsRect(2400, 5400, 2055, 495));
    // Push buttons in a dialog are auto-default, so Enter pressed on another control could
    // otherwise start the practice.
    Renshu->setAutoDefault(false);
    connect(Renshu, &QPushButton::clicked, this, &History::RenshuClick);

    Closer = MakePushButton(this, QStringLiteral("Closer"), QStringLiteral("閉じる"),
                            TwipsRect(4560, 5400, 2055, 495));
    connect(Closer, &QPushButton::clicked, this, &History::CloserClick);

    connect(Map1, &PairMap::cellChosen, &speaker_, &Speaker::say);

    ReadTimer = new QTimer(this);
    ReadTimer->setObjectName(QStringLiteral("ReadTimer"));
    ReadTimer->setSingleShot(true);
    // With an interval of 0 the next slice runs after the events already waiting, which keeps the
    // window answering between slices.
    ReadTimer->setInterval(0);
    connect(ReadTimer, &QTimer::timeout, this, &History::ReadSlice);
    // Closed while it reads, the screen reads no more.
    connect(this, &QDialog::finished, this, [this] {
        ReadTimer->stop();
        file_.reset();
    });

    // A screen reader starts with the heading: it is the window's description, and the focus
    // starts beside it, on the drop-down that chooses what it names.
    setTabOrder(Combo1, Map1);
    setTabOrder(Map1, Renshu);
    setTabOrder(Renshu, Closer);
    Combo1->setFocus();

    // Comes last, because Reload ends in ShowRange, which writes to all the widgets made above.
    Reload();
}

void History::Reload() {
    today_ = DayNumber(host_.localTime().date());
    // Moved out of the game state: this screen goes on showing these failures through later
    // reloads, and the next one opened does not repeat them.
    failures_ += state_.historyFailures;
    state_.historyFailures.clear();
    ReadTimer->stop();
    // Nothing is shown of a history before it is read whole.
    summary_ = HistorySummary();
    reader_ = HistoryReader();
    fed_ = 0;
    tooLong_.clear();
    const QString path = HistoryPath(host_.applicationFolder());
    read_ = host_.openFileReader(path, file_);
    // Opening succeeded here, so read_ has no error to tell; the size is reported through
    // tooLong_. The figure is in units of 10^9 bytes, rounded: 2,600,000,000 bytes show as 3 GB.
    if (file_ && file_->size() > HistoryLongest) {
        tooLong_ = QStringLiteral("%1 が大きすぎて読めません (%2 GB): %3")
                       .arg(QLatin1String(HistoryFileName))
                       .arg(qRound64(double(file_->size()) / 1e9))
                       .arg(QDir::toNativeSeparators(path));
        file_.reset();
    }
    // With no file the summary comes from a reader that was fed nothing, and practice stays
    // available. ShowRange still adds a notice if read_ holds an error.
    if (!file_) {
        summary_ = reader_.Finish();
        Renshu->setEnabled(true);
        ShowRange();
        return;
    }
    // A file up to HistoryReadAtOnce gets an unlimited slice, so the direct call below can take it
    // in one go; a larger one goes on through ReadTimer.
    slice_ = file_->size() > HistoryReadAtOnce ? HistorySlice : std::numeric_limits<qint64>::max();
    ReadSlice();
}

void History::ReadSlice() {
    ReadTimer->stop();
    // Read already, or given up as the screen closed.
    if (!file_)
        return;
    bool done = false;
    read_ = file_->readOn(
        slice_,
        [this](QByteArrayView piece) {
            reader_.Feed(piece);
            fed_ += piece.size();
        },
        done);
    // A failed read ends the reading as well, or the timer would try it again and again. What was
    // fed before the failure still goes into the summary.
    done = done || !read_.ok();
    if (done) {
        file_.reset();
        summary_ = reader_.Finish();
    } else {
        ReadTimer->start();
    }
    // Practice is given the summary's range data, so the button waits until the summary is
    // complete.
    Renshu->setEnabled(done);
    ShowRange();
}

// May run while the file is still being read: the summary is then empty and only the progress
// notice moves on. The order matters: the slowest pairs and classes come from the cells, and the
// spoken descriptions at the end read back the labels' texts.
void History::ShowRange() {
    points = PlotPoints(summary_.runsOf(mode_, level_, range_), mode_);
    cells = MapCells(summary_.ranges[range_], range_, today_);
    slowest = SlowestPairs(cells, 5);
    classes = CountClasses(cells);

    Label1->setText(ListName(mode_, level_) + QStringLiteral("　範囲 ") + RangeText(range_));
    setAccessibleDescription(Speaker::Spoken(Label1->text()));
    Plot1->setRuns(points, mode_, state_.records.at(mode_, level_, RecordTable::Ranks).Score);
    Map1->setCells(cells, range_);
    Label2->setText(SlowestText(slowest));

    std::int64_t questions = 0;
    for (const MapCell& cell : cells)
        questions += cell.asked;
    // The games are those of this mode and level, while the questions and classes come from the
    // whole range's cells, whatever the mode.
    QString counts =
        QStringLiteral("対局 %1 回\n問題 %2 問\n覚えた %3・復習 %4\nまだ %5・未出題 %6")
            .arg(points.size())
            .arg(questions)
            .arg(classes.known)
            .arg(classes.due)
            .arg(classes.notYetKnown)
            .arg(classes.fresh);
    if (summary_.skippedLines > 0)
        counts += QStringLiteral("\n読めない行 %1").arg(summary_.skippedLines);
    Label3->setText(counts);

    // Each prepend goes on top, so the progress stands first and the failures kept from before
    // stand last.
    QStringList notes = failures_;
    if (!read_.ok())
        notes.prepend(QStringLiteral("%1 を読めませんでした: %2")
                          .arg(QLatin1String(HistoryFileName), read_.error()));
    if (!tooLong_.isEmpty())
        notes.prepend(tooLong_);
    // Multiplied before dividing, as whole numbers would otherwise give 0 until the end: 30 of 120
    // bytes give 25%. The lower bound of 1 keeps an empty file from dividing by zero.
    if (file_)
        notes.prepend(QStringLiteral("%1 を読み込んでいます… %2%")
                          .arg(QLatin1String(HistoryFileName))
                          .arg(fed_ * 100 / std::max<qint64>(file_->size(), 1)));
    Label4->setText(notes.join(QLatin1Char('\n')));
    Label4->setToolTip(Label4->text());
    Label6->setText(classes.due > 0 ? QStringLiteral("今日の復習 %1 組").arg(classes.due)
                                    : QString());
    Label6->setVisible(classes.due > 0);
    Notes->setGeometry(classes.due > 0 ? NotesBelow : NotesAlone);
    Renshu->setAccessibleDescription(Label6->text());

    for (QLabel* label : {Label1, Label2, Label3, Label4, Label5, Label6})
        label->setAccessibleDescription(label->text());
    // The screen reader says the window with its description, the heading, as it opens, then
    // the drop-down that has the focus with its description: the range it shows (which it
    // leaves out) and the figures. It reads them again at its where-am-I there.
    Combo1->setAccessibleDescription(
        Speaker::Spoken(RangeText(range_) + QLatin1Char(' ') + Reading()));
}

// Put together from the widgets' current texts, so ShowRange must have filled them first. Empty
// labels are left out.
QString History::Reading() const {
    QStringList parts = {QStringLiteral("成績の推移 ") + Plot1->accessibleDescription(),
                         SlowestSpoken(slowest), OneLine(*Label3, QStringLiteral("、"))};
    if (!Label6->text().isEmpty())
        parts << Label6->text();
    if (!Label4->text().isEmpty())
        parts << QStringLiteral("お知らせ ") + OneLine(*Label4, QStringLiteral(" "));
    return parts.join(QLatin1Char(' '));
}

// Works during reading too, as the next slice shows the new range. The choice lasts for this
// screen alone; the settings keep their range.
void History::Combo1Change(int index) {
    if (index < 0 || index >= int(NumberRanges.size()) || index == range_)
        return;
    range_ = static_cast<std::uint8_t>(index);
    Combo1->setCurrentIndex(index);
    ShowRange();
    speaker_.say(Label1->text());
    speaker_.say(Reading());
}

void History::RenshuClick() {
    Practice practice(host_, summary_.ranges[range_], range_, state_.historyFailures, this);
    host_.showModal(practice, this);
    // Collects the failures that the practice left in the game state, and reads the file anew.
    // With a large file the reading may still be under way afterwards, and the spoken text then
    // carries the progress notice.
    Reload();
    speaker_.sayWhenActive(Reading());
}

void History::CloserClick() {
    // Emits finished, which stops a reading still under way.
    reject();
}

} // namespace sorobina
