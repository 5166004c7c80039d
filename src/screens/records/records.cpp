/*
 * Shows one list of the high-score table, picked by a row of mode buttons and a row of level
 * buttons. The choice lives in state_.viewer and is mirrored by the buttons' back colours, which
 * the click handlers test to ignore a press on the chosen button. A mode click stores the mode and
 * goes on to level 1; a level click stores the level and has Refres fill the list from the stored
 * choice. The constructor only paints the buttons, so the list stays empty until Refres or a click
 * fills it.
 */
#include "screens/records/records.h"

#include "host/host.h"
#include "model/game_state.h"
#include "screens/history/history.h"
#include "screens/look.h"
#include "screens/records/record_line.h"

#include <QFrame>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

namespace sorobina {

namespace {

const QColor Chosen(255, 255, 0);
const QColor NotChosen(224, 224, 224);

// The colour is the button's state: the click handlers read it back.
void Paint(QPushButton& button, bool chosen) {
    SetBackColor(button, chosen ? Chosen : NotChosen);
    // Tells a screen reader what the colour tells the eye.
    button.setAccessibleDescription(chosen ? QStringLiteral("選択中") : QString());
}

// Modes count from 0 and levels from 1, so a level needs 1 taken off before it indexes Levl.
bool IsMode(int index) {
    return index >= 0 && index < RecordTable::Modes;
}
bool IsLevel(int index) {
    return index >= 1 && index <= RecordTable::Levels;
}

// A list box shows whole lines only: it keeps its top and shrinks to the rows that fit.
void FitWholeRows(QListWidget& list) {
    // The style and font must be applied before a row is measured. The item added next serves only
    // for measuring and is removed again.
    list.ensurePolished();
    list.addItem(QStringLiteral("20位"));
    const int row = list.sizeHintForRow(0);
    list.clear();
    const int frame = list.height() - list.contentsRect().height();
    if (row <= 0 || frame < 0)
        return;
    // The division drops the part of a row that does not fit. List1 starts 3660 / 15 = 244 pixels
    // high: with a frame of 2 and rows of 24, say, 242 / 24 gives 10 rows and the new height is 2
    // + 240 = 242.
    const int rows = (list.height() - frame) / row;
    list.resize(list.width(), frame + rows * row);
}

// The style tints a dialog's default button, which would hide its colour.
QPushButton* MakeColourButton(QWidget* parent, const QString& name, const QString& caption,
                              QRect geometry) {
    QPushButton* button = MakePushButton(parent, name, caption, geometry);
    // Push buttons in a dialog are auto-default unless told otherwise, and such a button becomes
    // the default one as it takes the focus.
    button->setAutoDefault(false);
    return button;
}

} // namespace

Records::Records(GameState& state, QWidget* parent, Host* host)
    : QDialog(parent), state_(state), host_(host), speaker_(*this) {
    setObjectName(QStringLiteral("Records"));
    setWindowTitle(QStringLiteral("記録"));
    setAccessibleName(QStringLiteral("記録"));
    MakeFixedWindow(*this, 6855, 6015);
    EnterPressesFocusedButton(*this);

    const std::array<const char16_t*, 3> modes = {u"ノーマル", u"サバイバル", u"コンテスト"};
    // Columns shared by both button rows. They are 2160 twips apart and a button is 2055 wide,
    // which leaves 105 / 15 = 7 pixels between neighbours.
    const std::array<int, 3> lefts = {240, 2400, 4560};
    for (int i = 0; i < 3; ++i) {
        Kirik[i] =
            MakeColourButton(this, QStringLiteral("Kirik(%1)").arg(i), QString::fromUtf16(modes[i]),
                             TwipsRect(lefts[i], 240, 2055, 495));
        connect(Kirik[i], &QPushButton::clicked, this, [this, i] { KirikClick(i); });
    }

    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setAccessibleName(QStringLiteral("区切り線"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    // The line is two pixels high, so it starts one pixel (15 twips) early to lie around 840.
    Line1->setGeometry(TwipsRect(120, 840 - 15, 6600, 30));

    for (int j = 1; j <= 3; ++j) {
        // Made without a caption: the text depends on the mode, and ShowLevelCaptions sets it
        // below.
        QPushButton* button = MakeColourButton(this, QStringLiteral("Levl(%1)").arg(j), QString(),
                                               TwipsRect(lefts[j - 1], 960, 2055, 495));
        connect(button, &QPushButton::clicked, this, [this, j] { LevlClick(j); });
        Levl[j - 1] = button;
    }

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setAccessibleName(QStringLiteral("記録"));
    List1->setGeometry(TwipsRect(240, 1560, 6375, 3660));
    // RecordLine lines up its columns with spaces, which works only in a fixed-pitch face; the
    // style hint asks for one should the named face be absent.
    QFont listFont = ScreenFont(Gothic, 18);
    listFont.setFixedPitch(true);
    listFont.setStyleHint(QFont::Monospace);
    List1->setFont(listFont);
    List1->setUniformItemSizes(true);
    // Comes after the geometry and the font, since it measures a row in that font against that
    // height.
    FitWholeRows(*List1);
    List1->installEventFilter(this);

    Closer = MakePushButton(this, QStringLiteral("Closer"), QStringLiteral("閉じる"),
                            TwipsRect(2400, 5400, 2055, 495));
    connect(Closer, &QPushButton::clicked, this, &Records::CloserClick);

    Seiseki = MakePushButton(this, QStringLiteral("Seiseki"), QStringLiteral("成績"),
                             TwipsRect(4560, 5400, 2055, 495));
    Seiseki->setAutoDefault(false);
    // Without a host there is nothing to open the history through.
    Seiseki->setEnabled(host_ != nullptr);
    connect(Seiseki, &QPushButton::clicked, this, &Records::SeisekiClick);

    // A stored mode or level out of range leaves its row with no button marked, and a bad mode
    // also leaves the level captions empty.
    const RecordsChoice& choice = state_.viewer;
    for (int i = 0; i < 3; ++i)
        Paint(*Kirik[i], i == choice.UK);
    ShowLevelCaptions(choice.UK);
    for (int j = 1; j <= 3; ++j)
        Paint(*Levl[j - 1], j == choice.UL);
}

// The mode goes before the level, because a change of mode resets the level to 1. From mode 0,
// Refres(1, 3) fills the old list, then mode 1 at level 1, then mode 1 at level 3. A value of 10
// or more leaves that part of the choice alone.
void Records::Refres(std::uint8_t Fst, std::uint8_t Snd) {
    FillList();
    if (Fst < 10)
        KirikClick(Fst);
    if (Snd < 10)
        LevlClick(Snd);
}

void Records::KirikClick(int index) {
    if (!IsMode(index) || BackColor(*Kirik[index]) != NotChosen)
        return;
    List1->clear();
    for (int i = 0; i < 3; ++i)
        Paint(*Kirik[i], i == index);
    ShowLevelCaptions(index);
    // LevlClick ignores a level already marked as chosen, so the marks are taken off first;
    // otherwise a change of mode made at level 1 would leave the list empty.
    for (QPushButton* button : Levl)
        Paint(*button, false);
    // Stored before LevlClick, which ends in FillList reading the mode from here.
    state_.viewer.UK = static_cast<std::uint8_t>(index);
    LevlClick(1);
}

void Records::LevlClick(int index) {
    if (!IsLevel(index) || BackColor(*Levl[index - 1]) == Chosen)
        return;
    for (int j = 1; j <= 3; ++j)
        Paint(*Levl[j - 1], j == index);
    state_.viewer.UL = static_cast<std::uint8_t>(index);
    // 10 for both means refill only, so the call does not come back to the click handlers.
    Refres(10, 10);
    // Chosen before the viewer opens, the list is told as it opens.
    if (isVisible())
        speaker_.say(ListName());
}

void Records::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    speaker_.sayWhenActive(ListName());
}

bool Records::eventFilter(QObject* watched, QEvent* event) {
    // The screen reader names the list as it takes the focus, and not the row it is on; nor
    // does it say anything where a key leaves the row as it is.
    if (watched == List1) {
        // simplified() cuts the runs of spaces that pad the columns down to single ones before the
        // row is spoken.
        const auto sayRow = [this] {
            if (const QListWidgetItem* item = List1->currentItem())
                speaker_.say(item->text().simplified());
        };
        if (event->type() == QEvent::FocusIn)
            sayRow();
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // The filter sees the key before the list does, so this is the row the key starts
            // from. In an empty list it is -1, which equals count() - 1, but sayRow then finds no
            // item and stays silent.
            const int row = List1->currentRow();
            if ((key == Qt::Key_Up || key == Qt::Key_Home || key == Qt::Key_PageUp) && row == 0)
                sayRow();
            if ((key == Qt::Key_Down || key == Qt::Key_End || key == Qt::Key_PageDown) &&
                row == List1->count() - 1)
                sayRow();
        }
    }
    // The keys are only listened to here; the list still gets them and moves its row.
    return QDialog::eventFilter(watched, event);
}

// Built from the captions of the chosen buttons, so these must be up to date; a choice out of
// range gives an empty name.
QString Records::ListName() const {
    const RecordsChoice& choice = state_.viewer;
    if (!IsMode(choice.UK) || !IsLevel(choice.UL))
        return QString();
    return Kirik[choice.UK]->text() + QLatin1Char(' ') + Levl[choice.UL - 1]->text() +
           QStringLiteral("の記録");
}

// Nothing needs saving here, as each click has already stored its choice.
void Records::CloserClick() {
    reject();
}

// The range checks come before the cast to GameMode and before the level is handed on. The history
// is a local object and goes away once showModal returns.
void Records::SeisekiClick() {
    const RecordsChoice& choice = state_.viewer;
    if (!host_ || !IsMode(choice.UK) || !IsLevel(choice.UL))
        return;
    History history(*host_, state_, static_cast<GameMode>(choice.UK), choice.UL, this);
    host_->showModal(history, this);
}

// Clears first, so a choice out of range shows an empty list and not the rows of the one before.
void Records::FillList() {
    List1->clear();
    const RecordsChoice& choice = state_.viewer;
    if (!IsMode(choice.UK) || !IsLevel(choice.UL))
        return;
    const auto mode = static_cast<GameMode>(choice.UK);
    for (int rank = 1; rank <= RecordTable::Ranks; ++rank)
        List1->addItem(RecordLine(mode, rank, state_.records.at(mode, choice.UL, rank)));
    // Every list starts at rank 1, wherever the one before was scrolled to; the row the keys
    // move from is rank 1 too, chosen without being selected, as the list would as it takes
    // the focus, so that it can be said then.
    List1->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    List1->scrollToTop();
}

void Records::ShowLevelCaptions(int mode) {
    static constexpr std::array<const char16_t*, 3> units = {u"分モード", u"秒モード", u"問モード"};
    for (int j = 1; j <= 3; ++j) {
        const QString caption = IsMode(mode)
                                    ? QString::number(LevelFigure(static_cast<GameMode>(mode), j)) +
                                          QString::fromUtf16(units[mode])
                                    : QString();
        // The accessible name was set from the empty caption when the button was made, so it has
        // to be changed along with the text. For 10秒モード the figure is 10 and the unit 秒モード.
        Levl[j - 1]->setText(caption);
        Levl[j - 1]->setAccessibleName(caption);
    }
}

} // namespace sorobina
