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

// Writes the table through "Sorobina.bak" in the temporary folder onto "Sorobina.dat" in the
// application folder and ends the program. Returns only when the player gives up the save.
void SaveRecordsAndExit(Host& host, GameState& state);

} // namespace sorobina
