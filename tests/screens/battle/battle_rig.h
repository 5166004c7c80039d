#pragma once

#include "host/scripted_host.h"
#include "model/game_state.h"
#include "screens/battle/battle.h"
#include "support/draws.h"

#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <cstdint>

namespace sorobina {

// A quiz screen over a plain title window, with the settings of a first start, keeping what a
// run writes in a folder of its own.
struct BattleRig {
    QTemporaryDir folder;
    ScriptedHost host;
    GameState state;
    QWidget title;
    Battle battle{host, state, title};

    BattleRig() {
        host.appFolder = folder.path();
        state.battle.Phase = BattlePhase::Idle;
        SetDefaultSettings(state.settings, QString());
        title.setObjectName(QStringLiteral("Title"));
        title.show();
    }

    // Queues the two draws of a question on first and second from the current range.
    void queueQuestion(int first, int second) {
        const NumberRange& range = NumberRanges[state.settings.RangeIndex];
        host.draws.push_back(DrawFor(first, range.Low, range.High));
        host.draws.push_back(DrawFor(second, range.Low, range.High));
    }

    void ticks(int count) {
        for (int i = 0; i < count; ++i)
            battle.Timer1Tick();
    }

    // The same with the quiz timer stopped after each, for a test that runs the event loop:
    // only the test's ticks count.
    void ticksAlone(int count) {
        for (int i = 0; i < count; ++i) {
            battle.Timer1Tick();
            battle.Timer1->stop();
        }
    }

    // Starts a run and counts down to its first question, on first and second.
    void begin(GameMode mode, int first = 3, int second = 4) {
        queueQuestion(first, second);
        battle.StartBattle(mode);
        ticks(3);
    }

    void type(const QString& keys) {
        for (QChar c : keys)
            battle.CommKeyPress(CodeOf(c));
    }

    // Types the right answer to the question on screen and Enter.
    void answer() {
        type(QStringLiteral("%1 %2\r").arg(state.battle.First).arg(state.battle.Second));
    }
};

} // namespace sorobina
