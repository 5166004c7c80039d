#pragma once

#include "model/answer.h"
#include "screens/battle/live_label.h"
#include "screens/battle/picture_box.h"
#include "screens/label_button.h"
#include "screens/look.h"

#include <QColor>
#include <QLabel>
#include <QRect>
#include <QString>

namespace sorobina {

class Host;

// A label of a quiz-like screen that a screen reader reads as what it is and the text it shows:
// its name, place, font size, alignment and back colour.
LiveLabel* MakeLiveLabel(QWidget* parent, const char* name, const char16_t* what, QRect geometry,
                         qreal points, Qt::Alignment alignment, const QColor& back,
                         const QString& caret = QString());

// A single border; the text starts right inside it, as in a label without one.
void SetBorder(QLabel& label);

// Com's caption during a run.
inline const QString AbortCaption = QStringLiteral("中止");

// The controls of the quiz screen, which the practice window has too, in the same places and
// looks. A screen holds them as members of its own by deriving from this, and connects them.
struct QuizControls {
    LiveLabel* Label2 = nullptr; // the heading
    LiveLabel* Label7 = nullptr; // the verdict
    LiveLabel* Label8 = nullptr; // the score, or the questions done
    LiveLabel* Label3 = nullptr; // count-down, question, end
    LiveLabel* Label6 = nullptr; // the answer as typed, with its caret
    QLabel* Label4 = nullptr;    // the frame of the time
    LiveLabel* Label5 = nullptr; // the time, inside its frame
    PictureBox* Comm = nullptr;  // the key strip, which holds the focus
    LabelButton* Com = nullptr;  // 中止, and the way out once the run has ended

    // Gives screen the quiz screen's size and colour and makes the controls on it, Com reading
    // AbortCaption; Label8 is read as scoreName.
    void MakeQuizControls(QWidget& screen, const char16_t* scoreName);
    // Shows what a typed key did to the answer line as the quiz does: clears the verdict and
    // beeps at a refused key or one past a full line; gives result back. Enter (Judge) is left
    // to the screen. The key is not said: a screen reader echoes keys as its player has chosen,
    // and a line said as well would be heard after each of them; its where-am-I reads the line.
    KeyResult ShowKey(KeyResult result, Host& host);
    // Shows input on the answer line, with its caret.
    void ShowAnswer(const QString& input);
    // Com's caption, which is also its name to a screen reader.
    void SetComCaption(const QString& caption);
    // The score as it is spoken: 「得点 5問」, 「できた問題 5/20問」.
    QString ScoreLine() const;
    // The screen as the key strip reads it to a screen reader on request: the question or what
    // stands in its place, the verdict, the answer typed, the score and clock, if any.
    QString ScreenReading(const QString& input, const QString& clock) const;
    // Whether Tab reaches Com and Return or Space press it: only once a run has ended, for
    // during one every key belongs to the answer.
    void SetComReachable(bool reachable);
};

} // namespace sorobina
