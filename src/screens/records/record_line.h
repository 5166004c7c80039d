#pragma once

#include "model/game_mode.h"
#include "model/record_table.h"

#include <QChar>
#include <QString>
#include <cstdint>

namespace sorobina {

// The character that shows one name byte in the records list; always one column wide.
QChar RecordNameChar(std::uint8_t byte);

// The records list's line of the entry at rank 1..20, e.g. 「 3位 abcd      25問   1...9」.
// In a fixed-pitch font the range label starts in the same column in every mode.
QString RecordLine(GameMode mode, int rank, const RecordEntry& entry);

} // namespace sorobina
