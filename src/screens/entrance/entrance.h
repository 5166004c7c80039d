#pragma once

#include "screens/battle/battle.h"

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

class QLabel;
class QPushButton;
class QTimer;

namespace sorobina {

class Host;
struct GameState;

// The title screen and main menu. It owns the quiz screen, which lives as long as it does.
class Entrance : public QWidget {
    Q_OBJECT
public:
    Entrance(Host& host, GameState& state);

    // Brings the game state into its starting state, reads the two files and shows the screen.
    void Load();

    // The seven menu buttons; an index outside 0..6 does nothing.
    void ComsClick(std::int16_t index);

    // The host closing the program (a signal, the end of the session): the title window's
    // close request, run without waiting on the player, after a battle in progress has ended
    // as its close box ends it. While a box or modal screen is open, those are closed first
    // and the rest follows from the main event loop (HostCloseTimer). Before the records are
    // read there is nothing to save, and the program ends at once. Later requests do nothing.
    void HostClose();
    // The part of HostClose that runs once no box or modal screen is open.
    void FinishHostClose();
    // Shows the warning of a help opener that failed after its start, once the title screen
    // is shown with no box or modal screen open but the settings dialog opened from it; until
    // then (a battle, a box, the records viewer) it waits, and HelpWarningTimer runs this when
    // the title screen comes back.
    void ShowHelpWarning();

    Battle& battle() { return battle_; }

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    std::array<QPushButton*, 7> Coms{};

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // What a help opener that fails after its start calls: the warning waits for ShowHelpWarning.
    std::function<void()> HelpFailedLater();
    void ShowRecords();

    Host& host_;
    GameState& state_;
    Battle battle_;
    QTimer* HostCloseTimer;
    QTimer* HelpWarningTimer;
    bool loaded_ = false;
    bool hostClosing_ = false;
    bool helpWarningPending_ = false;
    bool settingsOpen_ = false;
};

} // namespace sorobina
