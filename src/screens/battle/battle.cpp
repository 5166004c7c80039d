/*
 * Shows a quiz run and feeds it input: typed keys from Comm and ticks from Timer1 go into run_,
 * and the result code that comes back decides which labels change, what is spoken and whether the
 * run ends. The figures shown are read from state_.battle through references, so calls into run_
 * have to come before the display calls that depend on them. Com's caption doubles as state: it
 * tells ComClick whether to end the run or go back to the title screen.
 */
#include "screens/battle/battle.h"

#include "host/host.h"
#include "model/clock_text.h"
#include "model/game_state.h"
#include "model/record_table.h"
#include "screens/battle/clock_speech.h"
#include "screens/battle/live_label.h"
#include "screens/battle/picture_box.h"
#include "screens/battle/question.h"
#include "screens/battle/quiz_look.h"
#include "screens/battle/time_bar.h"
#include "screens/label_button.h"
#include "screens/look.h"

#include <QCloseEvent>
#include <QLabel>
#include <QTimer>
#include <array>

namespace sorobina {

namespace {

// The escaped last letter is katakana he, which looks the same as hiragana he.
const QString MenuCaption = QString::fromUtf16(u"メニュー\u30D8");

// The mode line: 「ノーマルモード 1分」, 「サバイバルモード 20秒」, 「コンテストモード 20問」.
QString ModeLine(GameMode mode, std::int32_t level) {
    // Indexed by the numeric value of GameMode, so the order here has to follow the enumerators.
    static constexpr std::array<const char16_t*, 3> lines = {
        u"ノーマルモード %1分", u"サバイバルモード %1秒", u"コンテストモード %1問"};
    return QString::fromUtf16(lines[static_cast<std::size_t>(mode)]).arg(LevelFigure(mode, level));
}

} // namespace

Battle::Battle(Host& host, GameState& state, QWidget& titleScreen)
    : host_(host), state_(state), titleScreen_(titleScreen), run_(host, state),
      newRecord_(host, state), speaker_(*this) {
    setObjectName(QStringLiteral("Battle"));
    setWindowTitle(QStringLiteral("Sorobina For Windows"));
    // Label5, Comm and Com are null until this call, so the wiring below has to follow it.
    MakeQuizControls(*this, u"得点");
    // The time bar, read as the share of its full width that is left.
    Label5->setBarWidth(Label5->width());
    connect(Comm, &PictureBox::keyPressed, this, &Battle::CommKeyPress);
    Comm->setReading([this] { return Reading(); });
    connect(Com, &LabelButton::activated, this, &Battle::ComClick);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Qt's default coarse timer may stray by about 5 percent of its interval; the precise type
    // aims at the millisecond.
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &Battle::Timer1Tick);
}

Battle::~Battle() = default;

void Battle::StartBattle(GameMode mode) {
    const BattleState& b = state_.battle;
    // Ready by the first question's beep, three seconds on.
    host_.prepareBeep();

    // Start goes ahead of the display calls, which read the input, score, phase, level and clock
    // from the state.
    run_.Start(mode);
    ShowAnswer(b.Input);
    ShowScore(b.Score);
    SetComCaption(AbortCaption);
    SetComReachable(false);

    // Placed before it is mapped, as the title screen is.
    if (!placed_) {
        CenterOnScreen(*this);
        placed_ = true;
    }
    // Shown before the title screen hides, so that one of the two windows is up throughout.
    show();
    titleScreen_.hide();

    // Centred for the count-down figures; Timer1Tick turns to left alignment at the first
    // question.
    Label3->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label3->setText(QString::number(static_cast<std::int16_t>(b.Phase)));
    SetTimeBar(TimeBarFullTwips);
    Label7->clear();

    Label2->setText(ModeLine(mode, b.Level));
    // Only Contest writes its clock as text. In the other modes the label must stay empty, or
    // LiveLabel no longer reads as a bar.
    if (mode == GameMode::Contest)
        Label5->setText(ClockText(b.Clock));
    else
        Label5->clear();

    speaker_.say(Label2->text());
    speaker_.say(Label3->text());

    // One step a second while counting down.
    SetTick(1000);
    Comm->setFocus();
}

// The check for 0 matters: a running QTimer with interval 0 fires on every pass of the event loop
// instead of resting.
void Battle::SetTick(std::int16_t interval) {
    Timer1->stop();
    Timer1->setInterval(interval);
    if (interval > 0)
        Timer1->start();
}

void Battle::ShowScore(std::int32_t score) {
    const QString unit =
        state_.battle.Mode == GameMode::Survival ? QString() : QStringLiteral("問");
    Label8->setText(QString::number(score) + unit);
}

// run_ draws the pair into First and Second before the text is built from them.
void Battle::NextQuestion() {
    const BattleState& b = state_.battle;
    run_.NextQuestion();
    Label3->setText(QuestionText(b.First, b.Second));
    speaker_.say(Label3->text());
    host_.beep();
}

// Each tick advances run_ once. An idle tick and the one that ends the run return early and so
// leave the focus where it is; the others bring it back to the key strip.
void Battle::Timer1Tick() {
    const BattleState& b = state_.battle;
    const TickResult result = run_.Tick();
    switch (result) {
    case TickResult::Idle:
        return;
    case TickResult::Counted:
        Label3->setText(QString::number(static_cast<std::int16_t>(b.Phase)));
        speaker_.say(Label3->text());
        break;
    case TickResult::Begun:
        NextQuestion();
        Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // From here on a tick is a tenth of a second, the unit of the clock.
        SetTick(100);
        break;
    case TickResult::Clocked:
    case TickResult::RanOut:
        // Updated before the check for the end, so a Contest that runs out still shows its last
        // clock value.
        if (b.Mode == GameMode::Contest)
            Label5->setText(ClockText(b.Clock));
        // Has to leave before ClockPoint, which covers only ticks that left the run going.
        if (result == TickResult::RanOut) {
            EndBattle(EndReason::TimeOver);
            return;
        }
        if (b.Mode != GameMode::Contest)
            SetTimeBar(TimeBarTwips(b.Clock, b.Limit));
        speaker_.say(ClockPoint(b.Mode, b.Clock));
        break;
    }
    Comm->setFocus();
}

// A key edits the answer or, as Judge, has it marked. Paths that break out of the switch redraw
// the answer line from Input; a key past a full line and the clearing answer return without doing
// so.
void Battle::CommKeyPress(std::int16_t code) {
    const BattleState& b = state_.battle;
    if (!run_.takesKeys())
        return;
    switch (ShowKey(run_.Key(code), host_)) {
    case KeyResult::TooLong:
        return;
    case KeyResult::Refused:
    case KeyResult::Edited:
        break;
    case KeyResult::Judge: {
        const Verdict verdict = run_.Judge();
        if (verdict == Verdict::Wrong) {
            Label7->setText(QStringLiteral("間違い..."));
            speaker_.say(Label7->text());
            break;
        }
        Label7->setText(QStringLiteral("正解！"));
        ShowScore(b.Score);
        speaker_.say(Label7->text());
        speaker_.say(ScoreLine());
        // The last answer stays on the input line once the run is cleared.
        if (verdict == Verdict::Cleared) {
            EndBattle(EndReason::Cleared);
            return;
        }
        NextQuestion();
        break;
    }
    }
    ShowAnswer(b.Input);
}

// Ends the run in a fixed order: stop, announce, rank, then free the way out through Com.
void Battle::EndBattle(EndReason reason) {
    const BattleState& b = state_.battle;
    // The run and its timer stop before the messages and modal windows below, so no tick of this
    // run comes in while they are open.
    run_.End(reason);
    SetTick(0);

    switch (reason) {
    case EndReason::Cleared:
        Label3->setText(QStringLiteral("Clear!"));
        speaker_.say(Label3->text());
        speaker_.flush();
        host_.message(QStringLiteral("クリア！\rタイム＝") + ClockText(b.Clock), MessageIcon::None,
                      MessageButtons::Ok);
        break;
    case EndReason::TimeOver:
        Label3->setText(QStringLiteral("Time Over ..."));
        speaker_.say(Label3->text());
        speaker_.say(ScoreLine());
        speaker_.flush();
        break;
    case EndReason::Aborted:
        break;
    }

    if (reason != EndReason::Aborted) {
        const std::int32_t rank = run_.Rank();
        // A rank past RecordTable::Ranks is off the table and asks for nothing. The rank is shown
        // unchanged as the place.
        if (rank <= RecordTable::Ranks) {
            host_.message(QStringLiteral("新記録達成！%1位").arg(rank), MessageIcon::None,
                          MessageButtons::Ok);
            Label7->setText(QStringLiteral("新記録達成！"));
            // The name has to be in NewName before Insert, and the list opens last so that it
            // shows the new entry.
            newRecord_.AskName(*this);
            run_.Insert(rank);
            newRecord_.ShowList(*this);
        }
    }

    // The new caption makes the next ComClick leave for the title screen instead of ending the run
    // again.
    SetComCaption(MenuCaption);
    SetComReachable(true);
}

void Battle::ComClick() {
    if (Com->text() == AbortCaption) {
        // An aborted run can still be ranked: EndBattle skips the ranking only when the reason it
        // gets is Aborted.
        EndBattle(run_.AbortReason());
        return;
    }
    SetComCaption(AbortCaption);
    hide();
    titleScreen_.show();
}

void Battle::closeEvent(QCloseEvent* event) {
    // The window only ever hides.
    event->ignore();
    CloseRequest();
}

// During a run the first click ends it, which changes the caption, and the second then goes to the
// title screen. With no run going, the one click does that.
void Battle::CloseRequest() {
    if (Com->text() == AbortCaption)
        ComClick();
    ComClick();
}

// Typing works again as soon as the window becomes active, without a click on the key strip.
void Battle::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible())
        Comm->setFocus();
    QWidget::changeEvent(event);
}

QString Battle::Reading() const {
    const BattleState& b = state_.battle;
    return ScreenReading(b.Input, ClockReading(b.Mode, run_.clock()));
}

// The resize also triggers LiveLabel::resizeEvent, which reports the new share to a screen reader.
void Battle::SetTimeBar(float twips) {
    Label5->resize(TimeBarPixels(twips), Label5->height());
}

} // namespace sorobina
