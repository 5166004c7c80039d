#pragma once

#include "host/scripted_host.h"
#include "model/game_state.h"
#include "model/history_file.h"
#include "screens/history/history.h"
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

// Two Normal runs of 1 minute on 1...9: 3 and 4 known; 2 and 9, and 2 and 2, wrong at their
// last asking; 6 and 7, and 1 and 2, answered right once; each run ends on a question the time
// ran out on.
inline QByteArray SmallHistory() {
    return QByteArray(HistoryHeader) +
           "2026-12-01T20:00:00+09:00,normal,1,1,1,7,12,3,4,20,0,right\r\n"
           "2026-12-01T20:00:00+09:00,normal,1,1,2,11,18,2,9,80,0,right\r\n"
           "2026-12-01T20:00:00+09:00,normal,1,1,3,10,25,5,5,500,0,timeover\r\n"
           "2026-12-02T20:00:00+09:00,normal,1,1,1,7,12,3,4,22,0,right\r\n"
           "2026-12-02T20:00:00+09:00,normal,1,1,2,13,42,6,7,55,0,right\r\n"
           "2026-12-02T20:00:00+09:00,normal,1,1,3,11,18,2,9,30,1,right\r\n"
           "2026-12-02T20:00:00+09:00,normal,1,1,4,3,2,1,2,25,0,right\r\n"
           "2026-12-02T20:00:00+09:00,normal,1,1,5,4,4,2,2,40,1,right\r\n"
           "2026-12-02T20:00:00+09:00,normal,1,1,6,5,6,2,3,453,0,timeover\r\n";
}

// What the history screen says of SmallHistory() on its range 1...9, and on 0...10, where it
// holds no run.
inline const QString SmallHistoryFigures = QStringLiteral(
    "成績の推移 2 回、最新 5問、最高 5問、20位 0問 "
    "遅いペア 2と9 5.5 秒 前回誤答、2と2 4.0 秒 前回誤答、6と7 5.5 秒、1と2 2.5 秒、3と4 2.1 秒 "
    "対局 2 回、問題 7 問、覚えた 0・復習 1、まだ 4・未出題 40 今日の復習 1 組");
inline const QString ZeroToTenFigures = QStringLiteral(
    "成績の推移 20位 0問 遅いペア まだありません 対局 0 回、問題 0 問、覚えた 0・復習 0、"
    "まだ 0・未出題 65");

// SmallHistory() written in a rig of its own, and the history screen of Normal 1 minute that
// read it as it was made. A test checks written before it looks at the screen.
struct SmallHistoryScreen {
    HistoryRig rig;
    bool written = rig.work.isValid() && Put(rig.historyPath(), SmallHistory());
    History history{rig.host, rig.state, GameMode::Normal, 1, nullptr};
};

} // namespace sorobina::testing
