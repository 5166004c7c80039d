#pragma once

#include "model/practice.h"
#include "screens/battle/quiz_look.h"
#include "screens/speaker.h"

#include <QDialog>
#include <QStringList>
#include <cstdint>

class QTimer;

namespace sorobina {

class Host;

// 練習: a practice run of one range's pairs in a window of its own, laid out as the quiz
// screen: count-down, question, answer line, verdict, questions done out of 20 where the
// score goes, and the seconds of the question where the time bar goes. A wrong answer is
// followed by the right one, then the same question again. A screen reader hears it as it
// hears the quiz. It keeps nothing of a battle's and writes nothing but its rows of the
// history, at its end.
class Practice : public QDialog, public QuizControls {
    Q_OBJECT
public:
    // Starts the count-down. failures takes a text for rows that could not be written.
    Practice(Host& host, const PairTable& table, std::uint8_t range, QStringList& failures,
             QWidget* parent);
    ~Practice() override;

    // Restarts the timer with interval milliseconds; 0 leaves it stopped.
    void SetTick(std::int16_t interval);
    void Timer1Tick();
    void CommKeyPress(std::int16_t code);
    // 中止 during the run ends it; 閉じる after it closes the window.
    void ComClick();
    // Also what ends the run when the host closes the window unattended.
    void reject() override;

    bool ended() const { return phase_ == Phase::Ended; }
    const PracticeRun& run() const { return run_; }

    // Besides the quiz screen's controls (Label2 reads 練習 範囲 1...9, Label8 the questions
    // done of 20, Label3 also the right answer, Label5 the seconds of the question on screen):
    LiveLabel* Label9; // the summary at the end, in the answer's place
    QTimer* Timer1;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    enum class Phase : std::uint8_t { Three, Two, One, Asking, Showing, Ended };

    void NextQuestion();
    void ShowQuestion();
    void ShowSeconds();
    void EndRun();
    // The screen as the key strip reads it to a screen reader on request.
    QString Reading() const;

    Host& host_;
    QStringList& failures_;
    Speaker speaker_{*this};
    PracticeRun run_;
    Phase phase_ = Phase::Three;
    QString input_;
    int showing_ = 0; // ticks left of the right answer
};

} // namespace sorobina
