#pragma once

#include "battle/battle_rig.h"
#include "host/scripted_host.h"
#include "model/game_state.h"
#include "screens/entrance/entrance.h"
#include "screens/newrec/newrec.h"
#include "screens/records/records.h"
#include "screens/setup/setup.h"

#include <QString>
#include <QWidget>
#include <memory>

namespace sorobina::testing {

// One of the game's windows made by its name, over a scripted host that keeps its files in
// folder: "Entrance", "Setup", "Records" (with the host, so that 成績 is there), "NewRec", or
// "Battle", the quiz after a run, when Tab reaches 「メニューヘ」.
class ScreenByName {
public:
    ScreenByName(const QString& name, const QString& folder) {
        host_.appFolder = folder;
        SetDefaultSettings(state_.settings, folder);
        if (name == QLatin1String("Battle")) {
            rig_ = std::make_unique<BattleRig>();
            rig_->begin(GameMode::Normal);
            rig_->battle.ComClick();
            window_ = &rig_->battle;
            return;
        }
        if (name == QLatin1String("Entrance"))
            owned_ = std::make_unique<Entrance>(host_, state_);
        else if (name == QLatin1String("Records"))
            owned_ = std::make_unique<Records>(state_, nullptr, &host_);
        else if (name == QLatin1String("NewRec"))
            owned_ = std::make_unique<NewRec>(state_.NewName, nullptr);
        else
            owned_ = std::make_unique<Setup>(host_, state_.settings);
        window_ = owned_.get();
    }

    QWidget& window() const { return *window_; }

private:
    ScriptedHost host_;
    GameState state_;
    std::unique_ptr<BattleRig> rig_;
    std::unique_ptr<QWidget> owned_;
    QWidget* window_ = nullptr;
};

} // namespace sorobina::testing
