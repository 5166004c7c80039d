/*
 * Runs a timed practice session, driven by one timer and by the keys of the answer strip. The
 * timer counts down at one tick a second, then ticks ten times a second to measure time and to
 * take a shown right answer away again. Keys edit input_, which is judged against the pair that
 * run_ holds. A finished run, the time limit, Com, the close box and reject lead to EndRun, and
 * the checks of phase_ before it keep the run from being recorded twice.
 */
#include "screens/practice/practice.h"

#include "host/host.h"
#include "model/answer.h"
#include "model/game_state.h"
#include "screens/battle/picture_box.h"
#include "screens/battle/question.h"
#include "screens/battle/quiz_look.h"
#include "screens/label_button.h"
#include "screens/look.h"

#include <QCloseEvent>
#include <QTimer>

namespace sorobina {

namespace {

// What Com reads once the run has ended and a press on it closes the window.
const QString CloseCaption = QStringLiteral("閉じる");

} // namespace

Practice::Practice(Host& host, const PairTable& table, std::uint8_t range, QStringList& failures,
                   QWidget* parent)
    : QDialog(parent), host_(host), failures_(failures),
      run_(PracticePairs(table, range), range, DayNumber(host.localTime().date())) {
    setObjectName(QStringLiteral("Practice"));
    setWindowTitle(QStringLiteral("Sorobina - 練習"));
    setAccessibleName(windowTitle());
    MakeQuizControls(*this, u"できた問題");
    Label2->setText(QStringLiteral("練習 範囲 ") + RangeText(range));
    Label9 = MakeLiveLabel(this, "Label9", u"結果", TwipsRect(120, 2040, 6375, 1455), 14,
                           Qt::AlignLeft | Qt::AlignVCenter, QColor(255, 255, 255));
    SetBorder(*Label9);
    Label9->setIndent(Pixels(240));
    // Stays hidden during the run; EndRun hides Label6 and shows this instead.
    Label9->hide();
    connect(Comm, &PictureBox::keyPressed, this, &Practice::CommKeyPress);
    Comm->setReading([this] { return Reading(); });
    // EndRun turns this on again just before it moves the focus to Com.
    SetComReachable(false);
    connect(Com, &LabelButton::activated, this, &Practice::ComClick);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The run's time is counted in ticks, not read from a clock, so the drift that Qt allows a
    // coarse timer would go straight into the seconds shown.
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &Practice::Timer1Tick);

    run_.Start(HistoryTimeStamp(host_.localTime()));
    Label8->setText(QStringLiteral("0/%1問").arg(PracticeQuestions));
    Label3->setText(QStringLiteral("3"));
    // The window is opened as a modal one after this: what it says waits until it is active.
    speaker_.sayWhenActive(Label2->text());
    speaker_.sayWhenActive(Label3->text());
    // 3 is already on show: the first tick brings 2, the second 1, and the third, three seconds
    // from now, the first question.
    SetTick(1000);
    Comm->setFocus();
}

Practice::~Practice() = default;

// A QTimer started with interval 0 would fire on each pass of the event loop, so 0 must stop it
// and not start it again.
void Practice::SetTick(std::int16_t interval) {
    Timer1->stop();
    Timer1->setInterval(interval);
    if (interval > 0)
        Timer1->start();
}

void Practice::Timer1Tick() {
    switch (phase_) {
    case Phase::Ended:
        return;
    case Phase::Three:
    case Phase::Two:
        // Three becomes Two and Two becomes One; the label is then chosen from the new phase.
        phase_ = phase_ == Phase::Three ? Phase::Two : Phase::One;
        Label3->setText(phase_ == Phase::Two ? QStringLiteral("2") : QStringLiteral("1"));
        speaker_.say(Label3->text());
        break;
    case Phase::One:
        phase_ = Phase::Asking;
        Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        NextQuestion();
        SetTick(100);
        break;
    case Phase::Asking:
    case Phase::Showing:
        // Time also runs while the right answer is on show, so a run can reach its limit then.
        run_.Tick();
        ShowSeconds();
        if (run_.tenths() >= PracticeTimeLimit) {
            EndRun();
            // Leaves before the focus line at the end, because EndRun has just given the focus to
            // Com.
            return;
        }
        // showing_ is counted down only in this phase. At 0 the same pair is put up again:
        // ShowQuestion does not move the run on, as NextQuestion would.
        if (phase_ == Phase::Showing && --showing_ == 0) {
            phase_ = Phase::Asking;
            ShowQuestion();
        }
        break;
    }
    // Brings the focus back to the answer strip at each tick, so a click elsewhere does not leave
    // the keys without effect for long.
    Comm->setFocus();
}

void Practice::CommKeyPress(std::int16_t code) {
    // The count-down, the right answer on show and the end take no keys, not even a beep.
    if (phase_ != Phase::Asking)
        return;
    switch (ShowKey(EditAnswer(input_, code), host_)) {
    case KeyResult::TooLong:
        return;
    case KeyResult::Refused:
    case KeyResult::Edited:
        break;
    case KeyResult::Judge: {
        const PracticePair& pair = run_.current();
        const bool right = IsRightAnswer(input_, pair.first, pair.second);
        // Emptied after the comparison and before either verdict, so ShowAnswer draws an empty
        // line and the next try starts afresh.
        input_.clear();
        if (!right) {
            run_.Wrong();
            Label7->setText(QStringLiteral("間違い..."));
            Label3->setText(QStringLiteral("正解は %1と%2").arg(pair.first).arg(pair.second));
            speaker_.say(Label7->text());
            speaker_.say(Label3->text());
            phase_ = Phase::Showing;
            // Timer1Tick counts this down; until it reaches 0 the phase keeps new keys out.
            showing_ = PracticeShowTenths;
            break;
        }
        run_.Right();
        Label7->setText(QStringLiteral("正解！"));
        Label8->setText(QStringLiteral("%1/%2問").arg(run_.answered()).arg(PracticeQuestions));
        speaker_.say(Label7->text());
        speaker_.say(ScoreLine());
        if (run_.complete()) {
            EndRun();
            return;
        }
        NextQuestion();
        break;
    }
    }
    ShowAnswer(input_);
}

// Moves the run on to another pair. The seconds are drawn at once, not left as they were until the
// next tick.
void Practice::NextQuestion() {
    run_.NextQuestion(host_);
    ShowQuestion();
    ShowSeconds();
    host_.beep();
}

void Practice::ShowQuestion() {
    const PracticePair& pair = run_.current();
    Label3->setText(QuestionText(pair.first, pair.second));
    speaker_.say(Label3->text());
}

// While Label5 is empty the time is left out, so 経過 is not read with nothing after it.
QString Practice::Reading() const {
    return ScreenReading(
        input_, Label5->text().isEmpty() ? QString() : QStringLiteral("経過 ") + Label5->text());
}

// 123 tenths give 123 / 10 = 12 and 123 % 10 = 3, shown as 12.3 秒.
void Practice::ShowSeconds() {
    const std::int32_t tenths = run_.tenths();
    Label5->setText(QStringLiteral("%1.%2 秒").arg(tenths / 10).arg(tenths % 10));
}

void Practice::EndRun() {
    // Taken before Finish(), so the closing text rests on the run as it stood when it ended.
    const bool complete = run_.complete();
    // Set before anything else is done, so that a call arriving later finds the run ended and does
    // not record it again.
    phase_ = Phase::Ended;
    SetTick(0);
    RecordRun(host_, run_.Finish(), failures_);

    Label3->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label3->setText(complete ? QStringLiteral("練習おわり") : AbortCaption);
    // A run cut short leaves no verdict on an answer it no longer asks about.
    if (!complete)
        Label7->clear();
    const ClassCounts counts = run_.Counts();
    Label9->setText(QStringLiteral("答えた問題　%1 問\n復習したペア　%2 組・今回覚えたペア　%3 組\n"
                                   "覚えた %4 組・復習 %5 組・まだ %6 組・未出題 %7 組")
                        .arg(run_.answered())
                        .arg(run_.Reviewed())
                        .arg(run_.BecameKnown())
                        .arg(counts.known)
                        .arg(counts.due)
                        .arg(counts.notYetKnown)
                        .arg(counts.fresh));
    Label6->hide();
    Label9->show();

    // The end and its summary are the description of 閉じる, which takes the focus: a screen
    // reader says them with its word for the new focus, once, and again at its where-am-I.
    // What the last answer said is spoken first, as the focus moves.
    speaker_.flush();
    SetComCaption(CloseCaption);
    // Line breaks become spaces, so the summary is read as one run of text.
    Com->setAccessibleDescription(Label3->text() + QLatin1Char(' ') +
                                  Label9->liveText().replace(QLatin1Char('\n'), QLatin1Char(' ')));
    SetComReachable(true);
    Com->setFocus();
}

void Practice::ComClick() {
    if (phase_ != Phase::Ended) {
        EndRun();
        return;
    }
    accept();
}

// Ends and records a run still in progress before the dialog closes with Rejected.
void Practice::reject() {
    if (phase_ != Phase::Ended)
        EndRun();
    QDialog::reject();
}

void Practice::closeEvent(QCloseEvent* event) {
    // The close box ends a run in progress as 中止 does, and leaves its end on show.
    if (phase_ != Phase::Ended) {
        // Ignoring the event keeps the window open with the summary; closing it a second time gets
        // past this check.
        event->ignore();
        EndRun();
        return;
    }
    QDialog::closeEvent(event);
}

void Practice::changeEvent(QEvent* event) {
    // When the window becomes active again during a run, the keys go to the answer strip at once,
    // without waiting for the next tick.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && phase_ != Phase::Ended)
        Comm->setFocus();
    QDialog::changeEvent(event);
}

} // namespace sorobina
