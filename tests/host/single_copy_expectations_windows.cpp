// Windows: the first copy listens on a named pipe, as before, whatever XDG_RUNTIME_DIR says;
// no file can block a pipe's name.

#include "single_copy_expectations.h"

#include <QTest>

namespace sorobina::testing {

void CheckListeningName(const QString& name, const QTemporaryDir&, const QString&, bool) {
    // A named pipe, as before, whatever the variable says.
    QVERIFY(!name.contains('/') && !name.contains('\\'));
}

void CheckATakenNameLosesOnlyTheRaise() {
    QSKIP("A named pipe cannot be blocked by a file");
}

} // namespace sorobina::testing
