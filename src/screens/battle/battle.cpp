#include "screens/battle/battle.h"

#include "host/host.h"
#include "model/clock_text.h"
#include "model/game_state.h"
#include "model/record_table.h"
#include "model/scoring.h"
#include "screens/battle/clock_speech.h"
#include "screens/battle/input.h"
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

namespace sorobina {

namespace {

const QString MenuCaption = QString::fromUtf16(u"メニュー\u30D8");

// The longest a Contest run may take, in tenths: one hour.
constexpr std::int32_t ContestTimeLimit = 36000;

} // namespace

Battle::Battle(Host& host, GameState& state, QWidget& titleScreen)
    : host_(host), state_(state), titleScreen_(titleScreen), newRecord_(host, state),
      speaker_(*this) {
    setObjectName(QStringLiteral("Battle"));
    setWindowTitle(QStringLiteral("Sorobina For Windows"));
    MakeQuizControls(*this, u"得点");
    // The time bar, read as the share of its full width that is left.
    Label5->setBarWidth(Label5->width());
    connect(Comm, &PictureBox::keyPressed, this, &Battle::CommKeyPress);
    Comm->setReading([this] { return Reading(); });
    connect(Com, &LabelButton::activated, this, &Battle::ComClick);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &Battle::Timer1Tick);
}

Battle::~Battle() = default;

void Battle::StartBattle(GameMode mode) {
    BattleState& b = state_.battle;
    const Settings& s = state_.settings;
    // Ready by the first question's beep, three seconds on.
    host_.prepareBeep();

    b.Mode = mode;
    b.Input.clear();
    ShowAnswer(b.Input);
    ShowScore(0);
    SetComCaption(AbortCaption);
    SetComReachable(false);

    // Placed before it is mapped, as the title screen is.
    if (!placed_) {
        CenterOnScreen(*this);
        placed_ = true;
    }
    show();
    titleScreen_.hide();

    b.Phase = BattlePhase::Three;
    Label3->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label3->setText(QStringLiteral("3"));
    SetTimeBar(TimeBarFullTwips);
    Label7->clear();

    const NumberRange& range = NumberRanges[s.RangeIndex];
    b.Low = range.Low;
    b.High = range.High;

    switch (mode) {
    case GameMode::Normal:
        b.Limit = static_cast<std::int16_t>(s.NormalLevel * 600);
        b.Clock = b.Limit;
        b.Level = static_cast<std::uint8_t>(s.NormalLevel);
        Label2->setText(QStringLiteral("ノーマルモード %1分").arg(s.NormalLevel));
        Label5->clear();
        break;
    case GameMode::Survival:
        b.Limit = static_cast<std::int16_t>(s.SurvivalLevel * 100);
        b.Level = static_cast<std::uint8_t>(s.SurvivalLevel);
        Label2->setText(QStringLiteral("サバイバルモード %1秒").arg(s.SurvivalLevel * 10));
        Label5->clear();
        break;
    case GameMode::Contest:
        b.Clock = 0;
        b.Level = static_cast<std::uint8_t>(s.ContestLevel);
        Label2->setText(QStringLiteral("コンテストモード %1問").arg(s.ContestLevel * 20));
        Label5->setText(ClockText(0));
        break;
    }

    log_.Start(HistoryTimeStamp(host_.localTime()), mode, b.Level, s.RangeIndex);
    speaker_.say(Label2->text());
    speaker_.say(Label3->text());

    SetTick(1000);
    Comm->setFocus();
}

void Battle::SetTick(std::int16_t interval) {
    Timer1->stop();
    Timer1->setInterval(interval);
    if (interval > 0)
        Timer1->start();
}

void Battle::ShowScore(std::int32_t score) {
    state_.battle.Score = score;
    const QString unit =
        state_.battle.Mode == GameMode::Survival ? QString() : QStringLiteral("問");
    Label8->setText(QString::number(score) + unit);
}

void Battle::NextQuestion() {
    BattleState& b = state_.battle;
    b.PrevFirst = b.First;
    b.PrevSecond = b.Second;
    do {
        b.First = RandomBetween(host_, b.Low, b.High);
        b.Second = RandomBetween(host_, b.Low, b.High);
    } while (!PairAllowed(b.First, b.Second, b.PrevFirst, b.PrevSecond, b.Mode));
    Label3->setText(QuestionText(b.First, b.Second));
    speaker_.say(Label3->text());
    log_.Ask(b.First, b.Second);
    if (b.Mode == GameMode::Survival)
        b.Clock = b.Limit;
    host_.beep();
}

void Battle::Timer1Tick() {
    BattleState& b = state_.battle;
    switch (b.Phase) {
    case BattlePhase::Idle:
        return;
    case BattlePhase::Three:
    case BattlePhase::Two:
        b.Phase = static_cast<BattlePhase>(static_cast<std::int16_t>(b.Phase) - 1);
        Label3->setText(QString::number(static_cast<std::int16_t>(b.Phase)));
        speaker_.say(Label3->text());
        break;
    case BattlePhase::One:
        b.Phase = BattlePhase::Running;
        NextQuestion();
        Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        SetTick(100);
        break;
    case BattlePhase::Running:
        log_.Tick();
        if (b.Mode == GameMode::Contest) {
            ++b.Clock;
            Label5->setText(ClockText(b.Clock));
            if (b.Clock >= ContestTimeLimit) {
                EndBattle(EndReason::TimeOver);
                return;
            }
        } else {
            --b.Clock;
            if (b.Clock <= 0) {
                EndBattle(EndReason::TimeOver);
                return;
            }
            SetTimeBar(TimeBarTwips(b.Clock, b.Limit));
        }
        speaker_.say(ClockPoint(b.Mode, b.Clock));
        break;
    }
    Comm->setFocus();
}

void Battle::CommKeyPress(std::int16_t code) {
    BattleState& b = state_.battle;
    if (b.Phase != BattlePhase::Running)
        return;
    switch (TypeKey(b.Input, code, host_)) {
    case KeyResult::TooLong:
        return;
    case KeyResult::Refused:
    case KeyResult::Edited:
        break;
    case KeyResult::Judge: {
        const bool right = IsRightAnswer(b.Input, b.First, b.Second);
        b.Input.clear();
        if (!right) {
            log_.Wrong();
            Label7->setText(QStringLiteral("間違い..."));
            speaker_.say(Label7->text());
            break;
        }
        log_.Right();
        Label7->setText(QStringLiteral("正解！"));
        ShowScore(b.Mode == GameMode::Survival ? b.Score + SurvivalPoints(b.Clock, b.Limit)
                                               : b.Score + 1);
        speaker_.say(Label7->text());
        speaker_.say(ScoreLine());
        // The last answer stays on the input line once the run is cleared.
        if (b.Mode == GameMode::Contest && b.Score >= state_.settings.ContestLevel * 20) {
            EndBattle(EndReason::Cleared);
            return;
        }
        NextQuestion();
        break;
    }
    }
    ShowAnswer(b.Input);
}

void Battle::EndBattle(EndReason reason) {
    BattleState& b = state_.battle;
    b.Phase = BattlePhase::Idle;
    SetTick(0);
    if (reason != EndReason::Aborted) {
        const bool ranOut =
            b.Mode == GameMode::Contest ? b.Clock >= ContestTimeLimit : b.Clock <= 0;
        RecordRun(host_, log_.Finish(ranOut ? QuestionEnd::TimeOver : QuestionEnd::Abandoned),
                  state_.historyFailures);
    }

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
        if (b.Mode == GameMode::Contest)
            b.Score = b.Clock;
        const std::int32_t rank = RankOf(state_.records, b.Score, b.Mode, b.Level);
        if (rank <= RecordTable::Ranks) {
            host_.message(QStringLiteral("新記録達成！%1位").arg(rank), MessageIcon::None,
                          MessageButtons::Ok);
            Label7->setText(QStringLiteral("新記録達成！"));
            newRecord_.Enter(rank, *this);
        }
    }

    SetComCaption(MenuCaption);
    SetComReachable(true);
}

void Battle::ComClick() {
    if (Com->text() == AbortCaption) {
        EndBattle(state_.battle.Mode == GameMode::Contest ? EndReason::Aborted
                                                          : EndReason::TimeOver);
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

void Battle::CloseRequest() {
    if (Com->text() == AbortCaption)
        ComClick();
    ComClick();
}

void Battle::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible())
        Comm->setFocus();
    QWidget::changeEvent(event);
}

QString Battle::Reading() const {
    const BattleState& b = state_.battle;
    // A Survival question's clock starts with the question.
    const bool counting = b.Phase != BattlePhase::Running && b.Phase != BattlePhase::Idle;
    return ScreenReading(
        b.Input,
        ClockReading(b.Mode, b.Mode == GameMode::Survival && counting ? b.Limit : b.Clock));
}

void Battle::SetTimeBar(float twips) {
    Label5->resize(TimeBarPixels(twips), Label5->height());
}

} // namespace sorobina
