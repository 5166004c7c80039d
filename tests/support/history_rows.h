#pragma once

#include "model/history_file.h"

#include <QByteArrayView>
#include <optional>

namespace sorobina::testing {

// A history line without its line end as one row, its start copied; nothing for the header, a
// damaged line or a foreign one.
std::optional<HistoryRow> ParseHistoryLine(QByteArrayView line);

} // namespace sorobina::testing
