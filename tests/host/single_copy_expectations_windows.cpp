// Windows: the first copy listens on a named pipe, as before, whatever folder it is given; no
// file can block a pipe's name, and no user's file system entry can stand in for it.

#include "single_copy_expectations.h"

#include <QTest>

namespace sorobina::testing {

void CheckListeningName(const QString& name, const QString&, const QString&) {
    QVERIFY(!name.isEmpty() && !name.contains('/') && !name.contains('\\'));
}

void CheckATakenNameLosesOnlyTheRaise() {
    QSKIP("A named pipe cannot be blocked by a file");
}

void CheckASquattedNameIsNeverAsked() {
    QSKIP("A named pipe has no name in a shared folder");
}

void CheckALeftoverSocketGoesBeforeListening() {
    QSKIP("A named pipe goes with its process");
}

void CheckALockOthersMayOpenIsReplaced(int) {
    QSKIP("A file's access list, not its mode, keeps it the player's on Windows");
}

void CheckAHangUpIsNoAnswer() {
    QSKIP("A named pipe's name stays with the first copy: no other listener can take its place");
}

void CheckLockIsThePlayersAlone(const QString&, const QString&) {
    QSKIP("A file has no mode bits: the folder's access rules are the lock's");
}

} // namespace sorobina::testing
