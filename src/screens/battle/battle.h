#pragma once

#include "model/battle_run.h"
#include "model/game_mode.h"
#include "screens/battle/new_record.h"
#include "screens/battle/quiz_look.h"
#include "screens/speaker.h"

#include <QWidget>
#include <cstdint>

class QTimer;

namespace sorobina {

class Host;
struct GameState;

// The quiz screen, which shows a BattleRun. Created with the title screen and only shown and
// hidden afterwards.
class Battle : public QWidget, public QuizControls {
    Q_OBJECT
public:
    Battle(Host& host, GameState& state, QWidget& titleScreen);
    ~Battle() override;

    // Shows the screen for a run of mode, hides the title screen and starts the count-down.
    void StartBattle(GameMode mode);

    // Restarts the quiz timer with interval milliseconds; 0 leaves it stopped.
    void SetTick(std::int16_t interval);
    // Shows score on the score line, with the unit of the run's mode.
    void ShowScore(std::int32_t score);
    // Draws and shows the next question, never the one just before in either order.
    void NextQuestion();
    // Stops the run, ranks it unless aborted in Contest, and asks for a name on a new record.
    void EndBattle(EndReason reason);

    void Timer1Tick();
    void CommKeyPress(std::int16_t code);
    void ComClick();
    // What the close box does: a run in progress ends first, then the title screen returns.
    void CloseRequest();

    QTimer* Timer1;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The screen as the key strip reads it to a screen reader on request.
    QString Reading() const;
    void SetTimeBar(float twips);

    Host& host_;
    GameState& state_;
    QWidget& titleScreen_;
    BattleRun run_;
    NewRecordSteps newRecord_;
    Speaker speaker_;
    bool placed_ = false;
};

} // namespace sorobina
