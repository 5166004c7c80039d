#include "screens/practice/practice.h"

#include "host/host.h"
#include "model/game_state.h"
#include "screens/battle/input.h"
#include "screens/battle/live_label.h"
#include "screens/battle/picture_box.h"
#include "screens/battle/question.h"
#include "screens/battle/quiz_look.h"
#include "screens/battle/time_bar.h"
#include "screens/label_button.h"
#include "screens/look.h"

#include <QCloseEvent>
#include <QTimer>

namespace sorobina {

namespace {

const QString AbortCaption = QStringLiteral("中止");
const QString CloseCaption = QStringLiteral("閉じる");

} // namespace

Practice::Practice(Host& host, const PairTable& table, std::uint8_t range, QStringList& failures,
                   QWidget* parent)
    : QDialog(parent), host_(host), failures_(failures), run_(PracticePairs(table, range), range) {
    setObjectName(QStringLiteral("Practice"));
    setWindowTitle(QStringLiteral("Sorobina - 練習"));
    setAccessibleName(windowTitle());
    MakeFixedWindow(*this, 6615, 5295);
    SetBackColor(*this, QColor(192, 192, 255));

    const QColor pink(255, 192, 255);
    Label2 = MakeLiveLabel(this, "Label2", u"モード", TwipsRect(120, 120, 6375, 495), 24,
                           Qt::AlignHCenter | Qt::AlignTop, QColor(192, 192, 192));
    SetForeColor(*Label2, QColor(0, 0, 255));
    Label2->setText(QStringLiteral("練習 範囲 ") + RangeText(range));
    Label7 = MakeLiveLabel(this, "Label7", u"判定", TwipsRect(120, 720, 2895, 615), 24,
                           Qt::AlignLeft | Qt::AlignTop, pink);
    Label8 = MakeLiveLabel(this, "Label8", u"できた問題", TwipsRect(3000, 720, 3495, 615), 24,
                           Qt::AlignRight | Qt::AlignTop, pink);
    Label3 = MakeLiveLabel(this, "Label3", u"問題", TwipsRect(120, 1320, 6375, 615), 24,
                           Qt::AlignHCenter | Qt::AlignTop, QColor(192, 255, 255));
    Label6 =
        MakeLiveLabel(this, "Label6", u"答え", TwipsRect(120, 2040, 6375, 1455), 72,
                      Qt::AlignLeft | Qt::AlignTop, QColor(255, 255, 255), QStringLiteral("|"));
    SetBorder(*Label6);
    Label9 = MakeLiveLabel(this, "Label9", u"結果", TwipsRect(120, 2040, 6375, 1455), 14,
                           Qt::AlignLeft | Qt::AlignVCenter, QColor(255, 255, 255));
    SetBorder(*Label9);
    Label9->setIndent(Pixels(240));
    Label9->hide();
    Label4 = Style(new TimeFrame(this), "Label4", TwipsRect(120, 3600, 6375, 615), 24,
                   Qt::AlignLeft | Qt::AlignTop, QColor(192, 192, 255));
    Label4->setAccessibleName(QStringLiteral("時間の枠"));
    SetBorder(*Label4);
    // Inside its frame, as on the quiz screen.
    Label5 = MakeLiveLabel(Label4, "Label5", u"時間", TwipsRect(120, 120, TimeBarFullTwips, 375),
                           18, Qt::AlignLeft | Qt::AlignTop, QColor(0, 0, 0));
    SetForeColor(*Label5, QColor(255, 255, 0));

    Comm = new PictureBox(this);
    Comm->setObjectName(QStringLiteral("Comm"));
    Comm->setAccessibleName(QStringLiteral("答えの入力"));
    Comm->setGeometry(TwipsRect(0, 4320, 6615, 135));
    SetBackColor(*Comm, QColor(0, 0, 128));
    connect(Comm, &PictureBox::keyPressed, this, &Practice::CommKeyPress);
    setFocusProxy(Comm);

    Com = Style(new LabelButton(this), "Com", TwipsRect(2040, 4560, 2535, 615), 24, Qt::AlignCenter,
                QColor(0, 255, 0));
    SetBorder(*Com);
    Com->setText(AbortCaption);
    Com->setAccessibleName(AbortCaption);
    Com->setCursor(Qt::PointingHandCursor);
    // During the run every key belongs to the answer.
    Com->setFocusPolicy(Qt::NoFocus);
    connect(Com, &LabelButton::activated, this, &Practice::ComClick);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &Practice::Timer1Tick);

    run_.Start(HistoryTimeStamp(host_.localTime()));
    ShowInput();
    Label8->setText(QStringLiteral("0/%1問").arg(PracticeQuestions));
    Label3->setText(QStringLiteral("3"));
    SetTick(1000);
    Comm->setFocus();
}

Practice::~Practice() = default;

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
        phase_ = phase_ == Phase::Three ? Phase::Two : Phase::One;
        Label3->setText(phase_ == Phase::Two ? QStringLiteral("2") : QStringLiteral("1"));
        break;
    case Phase::One:
        phase_ = Phase::Asking;
        Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        NextQuestion();
        SetTick(100);
        break;
    case Phase::Asking:
    case Phase::Showing:
        run_.Tick();
        ShowSeconds();
        if (run_.tenths() >= PracticeTimeLimit) {
            EndRun();
            return;
        }
        if (phase_ == Phase::Showing && --showing_ == 0) {
            phase_ = Phase::Asking;
            ShowQuestion();
        }
        break;
    }
    Comm->setFocus();
}

void Practice::CommKeyPress(std::int16_t code) {
    // The count-down, the right answer on show and the end take no keys, not even a beep.
    if (phase_ != Phase::Asking)
        return;
    Label7->clear();
    switch (EditAnswer(input_, code)) {
    case KeyResult::TooLong:
        host_.beep();
        return;
    case KeyResult::Refused:
        host_.beep();
        break;
    case KeyResult::Edited:
        break;
    case KeyResult::Judge: {
        const PracticePair& pair = run_.current();
        const bool right = IsRightAnswer(input_, pair.first, pair.second);
        input_.clear();
        if (!right) {
            run_.Wrong();
            Label7->setText(QStringLiteral("間違い..."));
            Label3->setText(QStringLiteral("正解は %1と%2").arg(pair.first).arg(pair.second));
            phase_ = Phase::Showing;
            showing_ = PracticeShowTenths;
            break;
        }
        run_.Right();
        Label7->setText(QStringLiteral("正解！"));
        Label8->setText(QStringLiteral("%1/%2問").arg(run_.answered()).arg(PracticeQuestions));
        if (run_.complete()) {
            EndRun();
            return;
        }
        NextQuestion();
        break;
    }
    }
    ShowInput();
}

void Practice::NextQuestion() {
    run_.NextQuestion(host_);
    ShowQuestion();
    ShowSeconds();
    host_.beep();
}

void Practice::ShowQuestion() {
    const PracticePair& pair = run_.current();
    Label3->setText(QuestionText(pair.first, pair.second));
}

void Practice::ShowInput() {
    Label6->setText(input_ + QStringLiteral("|"));
}

void Practice::ShowSeconds() {
    const std::int32_t tenths = run_.tenths();
    Label5->setText(QStringLiteral("%1.%2 秒").arg(tenths / 10).arg(tenths % 10));
}

void Practice::EndRun() {
    const bool complete = run_.complete();
    phase_ = Phase::Ended;
    SetTick(0);
    RecordRun(host_, run_.Finish(), failures_);

    Label3->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label3->setText(complete ? QStringLiteral("練習おわり") : AbortCaption);
    const ClassCounts counts = run_.Counts();
    Label9->setText(QStringLiteral("答えた問題　%1 問\n今回覚えたペア　%2 組\n"
                                   "覚えた %3 組・まだ %4 組・未出題 %5 組")
                        .arg(run_.answered())
                        .arg(run_.BecameKnown())
                        .arg(counts.known)
                        .arg(counts.notYetKnown)
                        .arg(counts.fresh));
    Label6->hide();
    Label9->show();

    Com->setText(CloseCaption);
    Com->setAccessibleName(CloseCaption);
    Com->setAccessibleDescription(Label9->liveText());
    Com->setFocusPolicy(Qt::TabFocus);
    Comm->setTabMovesFocus(true);
    Com->setFocus();
}

void Practice::ComClick() {
    if (phase_ != Phase::Ended) {
        EndRun();
        return;
    }
    accept();
}

void Practice::reject() {
    if (phase_ != Phase::Ended)
        EndRun();
    QDialog::reject();
}

void Practice::closeEvent(QCloseEvent* event) {
    // The close box ends a run in progress as 中止 does, and leaves its end on show.
    if (phase_ != Phase::Ended) {
        event->ignore();
        EndRun();
        return;
    }
    QDialog::closeEvent(event);
}

void Practice::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && phase_ != Phase::Ended)
        Comm->setFocus();
    QDialog::changeEvent(event);
}

} // namespace sorobina
