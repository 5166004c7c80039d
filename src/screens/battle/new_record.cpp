/*
 * Runs the two modal windows that follow a new record, the name entry and then the list.
 */
#include "screens/battle/new_record.h"

#include "host/host.h"
#include "model/game_state.h"
#include "screens/newrec/newrec.h"
#include "screens/records/records.h"

namespace sorobina {

NewRecordSteps::NewRecordSteps(Host& host, GameState& state) : host_(host), state_(state) {}

NewRecordSteps::~NewRecordSteps() = default;

void NewRecordSteps::AskName(QWidget& owner) {
    if (!newRec_)
        newRec_ = std::make_unique<NewRec>(state_.NewName, &owner);
    newRec_->Cur(0);
    // A kept window may still hold Accepted from its last use, which would hide a refusal this
    // time.
    newRec_->setResult(QDialog::Rejected);
    host_.showModal(*newRec_, &owner);
    if (newRec_->result() != QDialog::Accepted)
        newRec_.reset();
}

void NewRecordSteps::ShowList(QWidget& owner) {
    const BattleState& b = state_.battle;
    // Built anew for each call, so it starts from the current state.
    Records viewer(state_, &owner, &host_);
    viewer.Refres(static_cast<std::uint8_t>(b.Mode), b.Level);
    host_.showModal(viewer, &owner);
}

} // namespace sorobina
