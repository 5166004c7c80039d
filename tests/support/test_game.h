#pragma once

// The built-in records, and whether a call ended the program, for the tests of loading, saving
// and leaving.

#include "host/scripted_host.h"
#include "model/record_table.h"

namespace sorobina::testing {

// The table a first start has.
RecordTable BuiltIn();

// Whether call ended the program (the scripted host's endProgram() throws ProgramEnded).
template <typename Call> bool Ends(Call call) {
    try {
        call();
    } catch (const ProgramEnded&) {
        return true;
    }
    return false;
}

} // namespace sorobina::testing
