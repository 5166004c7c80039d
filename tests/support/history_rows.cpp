/*
 * Wraps ParseHistoryFields, which hands the start back as a view into other bytes, copied here
 * last.
 */
#include "support/history_rows.h"

namespace sorobina::testing {

std::optional<HistoryRow> ParseHistoryLine(QByteArrayView line) {
    HistoryRow row;
    QByteArrayView started;
    qsizetype restAt = 0;
    if (!ParseHistoryFields(line, row, started, restAt))
        return std::nullopt;
    row.started = started.toByteArray();
    return row;
}

} // namespace sorobina::testing
