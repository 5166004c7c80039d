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

const QString AbortCaption = QStringLiteral("中止");
const QString MenuCaption = QString::fromUtf16(u"メニュー\u30D8");

// The longest a Contest run may take, in tenths: one hour.
constexpr std::int32_t ContestTimeLimit = 36000;

} // namespace

Battle::Battle(Host& host, GameState& state, QWidget& titleScreen)
    : host_(host), state_(state), titleScreen_(titleScreen), newRecord_(host, state),
      speaker_(*this) {
    setObjectName(QStringLiteral("Battle"));
    setWindowTitle(QStringLiteral("Sorobina For Windows"));
    MakeFixedWindow(*this, 6615, 5295);
    SetBackColor(*this, QColor(192, 192, 255));

    const QColor pink(255, 192, 255);
    Label2 = MakeLiveLabel(this, "Label2", u"モード", TwipsRect(120, 120, 6375, 495), 24,
                           Qt::AlignHCenter | Qt::AlignTop, QColor(192, 192, 192));
    SetForeColor(*Label2, QColor(0, 0, 255));
    Label7 = MakeLiveLabel(this, "Label7", u"判定", TwipsRect(120, 720, 2895, 615), 24,
                           Qt::AlignLeft | Qt::AlignTop, pink);
    Label8 = MakeLiveLabel(this, "Label8", u"得点", TwipsRect(3000, 720, 3495, 615), 24,
                           Qt::AlignRight | Qt::AlignTop, pink);
    Label3 = MakeLiveLabel(this, "Label3", u"問題", TwipsRect(120, 1320, 6375, 615), 24,
                           Qt::AlignHCenter | Qt::AlignTop, QColor(192, 255, 255));
    Label6 =
        MakeLiveLabel(this, "Label6", u"答え", TwipsRect(120, 2040, 6375, 1455), 72,
                      Qt::AlignLeft | Qt::AlignTop, QColor(255, 255, 255), QStringLiteral("|"));
    SetBorder(*Label6);
    Label6->setText(QStringLiteral("|"));
    Label4 = Style(new TimeFrame(this), "Label4", TwipsRect(120, 3600, 6375, 615), 24,
                   Qt::AlignLeft | Qt::AlignTop, QColor(192, 192, 255));
    Label4->setAccessibleName(QStringLiteral("時間の枠"));
    SetBorder(*Label4);
    // Inside its frame, at 240, 3720 on the screen.
    LiveLabel* bar =
        MakeLiveLabel(Label4, "Label5", u"時間", TwipsRect(120, 120, TimeBarFullTwips, 375), 18,
                      Qt::AlignLeft | Qt::AlignTop, QColor(0, 0, 0));
    bar->setBarWidth(bar->width());
    Label5 = bar;
    SetForeColor(*Label5, QColor(255, 255, 0));

    Comm = new PictureBox(this);
    Comm->setObjectName(QStringLiteral("Comm"));
    Comm->setAccessibleName(QStringLiteral("答えの入力"));
    Comm->setGeometry(TwipsRect(0, 4320, 6615, 135));
    SetBackColor(*Comm, QColor(0, 0, 128));
    connect(Comm, &PictureBox::keyPressed, this, &Battle::CommKeyPress);
    Comm->setReading([this] { return Reading(); });
    setFocusProxy(Comm);

    auto* com = Style(new LabelButton(this), "Com", TwipsRect(2040, 4560, 2535, 615), 24,
                      Qt::AlignCenter, QColor(0, 255, 0));
    com->setAccessibleName(AbortCaption);
    connect(com, &LabelButton::activated, this, &Battle::ComClick);
    Com = com;
    SetBorder(*Com);
    Com->setText(AbortCaption);
    Com->setCursor(Qt::PointingHandCursor);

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
    ShowInput();
    ShowScore(0);
    Com->setText(AbortCaption);
    Com->setAccessibleName(AbortCaption);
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
    Label7->clear();

    const QString before = b.Input;
    switch (EditAnswer(b.Input, code)) {
    case KeyResult::TooLong:
        host_.beep();
        return;
    case KeyResult::Refused:
        host_.beep();
        break;
    case KeyResult::Edited:
        if (b.Input != before)
            speaker_.say(b.Input.isEmpty() ? QStringLiteral("答え なし") : b.Input);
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
    ShowInput();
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

    Com->setText(MenuCaption);
    Com->setAccessibleName(MenuCaption);
    SetComReachable(true);
}

void Battle::ComClick() {
    if (Com->text() == AbortCaption) {
        EndBattle(state_.battle.Mode == GameMode::Contest ? EndReason::Aborted
                                                          : EndReason::TimeOver);
        return;
    }
    Com->setText(AbortCaption);
    Com->setAccessibleName(AbortCaption);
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

void Battle::SetComReachable(bool reachable) {
    // Only once a run has ended: during one, every key belongs to the answer.
    Com->setFocusPolicy(reachable ? Qt::TabFocus : Qt::NoFocus);
    Comm->setTabMovesFocus(reachable);
}

void Battle::ShowInput() {
    Label6->setText(state_.battle.Input + QStringLiteral("|"));
}

QString Battle::ScoreLine() const {
    return QStringLiteral("得点 ") + Label8->text();
}

QString Battle::Reading() const {
    const BattleState& b = state_.battle;
    QStringList parts = {Label3->text()};
    if (!Label7->text().isEmpty())
        parts << Label7->text();
    parts << QStringLiteral("答え ") + (b.Input.isEmpty() ? QStringLiteral("なし") : b.Input);
    parts << ScoreLine();
    // A Survival question's clock starts with the question.
    const bool counting = b.Phase != BattlePhase::Running && b.Phase != BattlePhase::Idle;
    parts << ClockReading(b.Mode, b.Mode == GameMode::Survival && counting ? b.Limit : b.Clock);
    return parts.join(QLatin1Char(' '));
}

void Battle::SetTimeBar(float twips) {
    Label5->resize(TimeBarPixels(twips), Label5->height());
}

} // namespace sorobina
