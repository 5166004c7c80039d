/*
 * Builds a fresh table of the built-in records for each call.
 */
#include "support/test_game.h"

#include "model/records_file.h"

namespace sorobina::testing {

RecordTable BuiltIn() {
    RecordTable table;
    FillBuiltInRecords(table);
    return table;
}

} // namespace sorobina::testing
