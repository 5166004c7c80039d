#pragma once

#include "host/scripted_host.h"
#include "model/game_state.h"
#include "model/history_file.h"
#include "support/test_files.h"

#include <QByteArray>
#include <QString>

namespace sorobina::testing {

// What the history screen reads: a scripted host that keeps the player's files in a work
// folder of its own, the current one, and the settings of a first start there. Unpacked by a
// test as auto& [work, host, state] = rig, which then checks work.isValid().
struct HistoryRig {
    WorkFolder work;
    ScriptedHost host;
    GameState state;

    HistoryRig() {
        host.appFolder = work.path();
        SetDefaultSettings(state.settings, work.path());
    }

    QString historyPath() const { return work.filePath(QLatin1String(HistoryFileName)); }
};

} // namespace sorobina::testing
