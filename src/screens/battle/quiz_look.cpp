/*
 * Builds the controls of a quiz-like screen and holds the display steps its owners share.
 * MakeQuizControls has to run first, since the other methods use the pointers it fills. After
 * that, the texts on the labels are themselves the source for what is read out: ScoreLine and
 * ScreenReading put their phrases together from them.
 */
#include "screens/battle/quiz_look.h"

#include "host/host.h"
#include "screens/battle/picture_box.h"
#include "screens/battle/time_bar.h"
#include "screens/label_button.h"

namespace sorobina {

namespace {

// Hands back the label in its own type, so a control can be made, styled and stored in one
// expression.
template <typename Label>
Label* Style(Label* label, const char* name, QRect geometry, qreal points, Qt::Alignment alignment,
             const QColor& back) {
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setFont(ScreenFont(PGothic, points));
    label->setAlignment(alignment);
    SetBackColor(*label, back);
    return label;
}

// The answer line as a screen reader reads it on request: 「答え 3と4」, 「答え なし」.
QString AnswerReading(const QString& input) {
    return QStringLiteral("答え ") + (input.isEmpty() ? QStringLiteral("なし") : input);
}

} // namespace

LiveLabel* MakeLiveLabel(QWidget* parent, const char* name, const char16_t* what, QRect geometry,
                         qreal points, Qt::Alignment alignment, const QColor& back,
                         const QString& caret) {
    return Style(new LiveLabel(parent, QString::fromUtf16(what), caret), name, geometry, points,
                 alignment, back);
}

void SetBorder(QLabel& label) {
    label.setFrameShape(QFrame::Box);
    label.setLineWidth(1);
    // With a frame and no indent set, QLabel insets its text by half the width of an x; 0 turns
    // that off.
    label.setIndent(0);
}

void QuizControls::MakeQuizControls(QWidget& screen, const char16_t* scoreName) {
    MakeFixedWindow(screen, 6615, 5295);
    SetBackColor(screen, QColor(192, 192, 255));

    const QColor pink(255, 192, 255);
    Label2 = MakeLiveLabel(&screen, "Label2", u"モード", TwipsRect(120, 120, 6375, 495), 24,
                           Qt::AlignHCenter | Qt::AlignTop, QColor(192, 192, 192));
    SetForeColor(*Label2, QColor(0, 0, 255));
    Label7 = MakeLiveLabel(&screen, "Label7", u"判定", TwipsRect(120, 720, 2895, 615), 24,
                           Qt::AlignLeft | Qt::AlignTop, pink);
    Label8 = MakeLiveLabel(&screen, "Label8", scoreName, TwipsRect(3000, 720, 3495, 615), 24,
                           Qt::AlignRight | Qt::AlignTop, pink);
    Label3 = MakeLiveLabel(&screen, "Label3", u"問題", TwipsRect(120, 1320, 6375, 615), 24,
                           Qt::AlignHCenter | Qt::AlignTop, QColor(192, 255, 255));
    Label6 =
        MakeLiveLabel(&screen, "Label6", u"答え", TwipsRect(120, 2040, 6375, 1455), 72,
                      Qt::AlignLeft | Qt::AlignTop, QColor(255, 255, 255), QStringLiteral("|"));
    SetBorder(*Label6);
    Label6->setText(QStringLiteral("|"));
    // Made before Label5, which is its child and is placed relative to it.
    Label4 = Style(new TimeFrame(&screen), "Label4", TwipsRect(120, 3600, 6375, 615), 24,
                   Qt::AlignLeft | Qt::AlignTop, QColor(192, 192, 255));
    Label4->setAccessibleName(QStringLiteral("時間の枠"));
    SetBorder(*Label4);
    // Inside its frame, at 240, 3720 on the screen.
    Label5 = MakeLiveLabel(Label4, "Label5", u"時間", TwipsRect(120, 120, TimeBarFullTwips, 375),
                           18, Qt::AlignLeft | Qt::AlignTop, QColor(0, 0, 0));
    SetForeColor(*Label5, QColor(255, 255, 0));

    Comm = new PictureBox(&screen);
    Comm->setObjectName(QStringLiteral("Comm"));
    Comm->setAccessibleName(QStringLiteral("答えの入力"));
    Comm->setGeometry(TwipsRect(0, 4320, 6615, 135));
    SetBackColor(*Comm, QColor(0, 0, 128));
    // Focus given to the screen itself lands on the key strip.
    screen.setFocusProxy(Comm);

    Com = Style(new LabelButton(&screen), "Com", TwipsRect(2040, 4560, 2535, 615), 24,
                Qt::AlignCenter, QColor(0, 255, 0));
    SetBorder(*Com);
    SetComCaption(AbortCaption);
    Com->setCursor(Qt::PointingHandCursor);
}

// The verdict goes at each key, Enter included, so a caller that judges the answer must write the
// new verdict after this call.
KeyResult QuizControls::ShowKey(KeyResult result, Host& host) {
    Label7->clear();
    if (result == KeyResult::TooLong || result == KeyResult::Refused)
        host.beep();
    return result;
}

// The caret must be the one handed to Label6 when it was made, or liveText would no longer cut it
// off. An input of 3と4 shows as 3と4| and is read as 3と4.
void QuizControls::ShowAnswer(const QString& input) {
    Label6->setText(input + QStringLiteral("|"));
}

void QuizControls::SetComCaption(const QString& caption) {
    Com->setText(caption);
    Com->setAccessibleName(caption);
}

QString QuizControls::ScoreLine() const {
    return Label8->what() + QLatin1Char(' ') + Label8->text();
}

// Joins the parts with single spaces, leaving out an empty verdict or clock: 「たして 7 かけて 12 答え 3と4
// 得点 5問 残り 30秒」.
QString QuizControls::ScreenReading(const QString& input, const QString& clock) const {
    QStringList parts = {Label3->text()};
    if (!Label7->text().isEmpty())
        parts << Label7->text();
    parts << AnswerReading(input) << ScoreLine();
    if (!clock.isEmpty())
        parts << clock;
    return parts.join(QLatin1Char(' '));
}

// The two settings have to change together. If Com took Tab focus while the strip still kept Tab
// as a typed key, Tab could not leave the strip; the other way round, Tab during a run would be
// lost to the answer.
void QuizControls::SetComReachable(bool reachable) {
    Com->setFocusPolicy(reachable ? Qt::TabFocus : Qt::NoFocus);
    Comm->setTabMovesFocus(reachable);
}

} // namespace sorobina
