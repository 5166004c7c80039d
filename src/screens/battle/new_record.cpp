/*
 * Takes a finished run through name entry, insertion into the record table and display of the
 * list. The steps run in that order within one call, sharing the game state: the dialog works on
 * its NewName, which is read back for the new line.
 */
#include "screens/battle/new_record.h"

#include "host/host.h"
#include "model/game_state.h"
#include "model/record_table.h"
#include "screens/newrec/newrec.h"
#include "screens/records/records.h"

namespace sorobina {

NewRecordSteps::NewRecordSteps(Host& host, GameState& state) : host_(host), state_(state) {}

// Defined here, where NewRec is a complete type, as unique_ptr needs to delete it.
NewRecordSteps::~NewRecordSteps() = default;

void NewRecordSteps::Enter(std::int32_t rank, QWidget& owner) {
    const BattleState& b = state_.battle;

    if (!newRec_)
        newRec_ = std::make_unique<NewRec>(state_.NewName, &owner);
    newRec_->Cur(0);
    // A kept dialog still holds Accepted from last time, so the result is reset before it is
    // shown.
    newRec_->setResult(QDialog::Rejected);
    host_.showModal(*newRec_, &owner);
    if (newRec_->result() != QDialog::Accepted)
        newRec_.reset();

    RecordEntry entry;
    entry.Score = b.Score;
    const QString& name = state_.NewName.text();
    // The name is inserted even after a rejected dialog. NewName must hold at least as many
    // characters as entry.Name, since each is read by index.
    for (std::size_t i = 0; i < entry.Name.size(); ++i)
        entry.Name[i] = static_cast<std::uint8_t>(name.at(static_cast<qsizetype>(i)).unicode());
    entry.RangeIndex = state_.settings.RangeIndex;
    InsertRecord(state_.records, b.Mode, b.Level, rank, entry);

    Records viewer(state_, &owner, &host_);
    viewer.Refres(static_cast<std::uint8_t>(b.Mode), b.Level);
    host_.showModal(viewer, &owner);
}

} // namespace sorobina
