#pragma once

#include "model/game_state.h"

namespace sorobina {

class Host;

// Position 1..1620 of byte k (1..9) of an entry in "Sorobina.dat".
int RecordPosition(GameMode mode, int rank, int level, int k);

// Sets all 180 entries to the records a new installation starts with.
void FillBuiltInRecords(RecordTable& table);

// Fills the table from "Sorobina.dat" in the current directory (FileToRead), or with the
// built-in records.
// May end the program (Abort on a read failure).
void LoadRecords(Host& host, GameState& state);

// Who ends the program: the player (終了, the close box), who answers the boxes, or the host
// (a signal, the end of the session), where no one may be there to answer.
enum class ExitBy { Player, Host };

// Writes the table through "Sorobina.bak" in the temporary folder onto "Sorobina.dat" in the
// application folder and ends the program. Returns only when the player gives up the save. A
// save given up at the host's close keeps the table in "Sorobina-unsaved.dat" in the per-user
// folder, for the next start to take; a save that succeeds removes that file of this folder.
void SaveRecordsAndExit(Host& host, GameState& state, ExitBy by = ExitBy::Player);

// After LoadRecords: the table that the last close by the host could not save for this
// application folder replaces the one read, and an information box says so with the time it
// was kept. Nothing happens without such a table.
void RecoverUnsavedRecords(Host& host, GameState& state);

} // namespace sorobina
