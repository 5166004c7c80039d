#pragma once

// What the disk layer must do where POSIX and Windows differ by design, for tst_disk: one answer
// in disk_expectations_posix.cpp (Linux), one in disk_expectations_windows.cpp. Each check
// reports through QtTest and may skip where the system has no such thing.

#include "host/host.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

namespace sorobina::testing {

// Copying a small file within a tight address space (dir holds the files).
void CheckReadingAsksOnlyForWhatTheFileHolds(const QTemporaryDir& dir);

// The system's reason for each failed read of the "kind" row, with the file's name.
void CheckReadFailuresGiveTheSystemsReason();

// The failure of entering the missing folder gone.
void CheckFolderNotEnteredError(const Status& s, const QString& gone);

// Whether a file's name can be taken by another file, or removed, while the file is open for
// reading; where it cannot, the system keeps the name for the read until it ends.
bool NameChangesWhileOpen();

// Whether an installed copy keeps the player's files in a per-user folder.
bool InstalledCopyGoesPerUser();

// The folder chosen for an executable in folder; dataFolder is the one XDG_DATA_HOME names.
void CheckChosenApplicationFolder(const QString& chosen, const QString& folder,
                                  const QString& dataFolder, bool perUser);

// Runs check as a user who may not write in folder, a folder that exists and that check is
// given, with dataFolder, the per-user data folder that user may write (or a null text where
// the system has its own); skips with the reason where the system cannot have such a user.
void AsUserWhoMayNotWrite(
    const std::function<void(const QString& folder, const QString& dataFolder)>& check);

// A link at the save's name to what the "kind" row names.
void CheckLinkToWhatIsNoRegularFileIsRefused();

// The leftovers of a killed save, taken away by the next one.
void CheckLeftoversOfAKilledSaveGo();

// The names in that check that no save takes away, on every system, where mark begins the name
// of the save's new file: the player's own files that merely look like one, a new file another
// save holds ("Locked") and a folder.
inline QStringList KeptBesideLeftovers(const QString& mark) {
    return {"Sorobina.dat.backup",
            "Sorobina.dat.Ab12Cd",
            "Sorobina.ini.201226",
            mark + "Ab12C",
            mark + "Ab12Cd7",
            mark + "Ab-2Cd",
            "Sorobina.ini.sorobina-new-Ab12Cd",
            "Sorobina.dat.sorobina-Ab12Cd",
            mark + "Locked",
            mark + "Folder",
            "x" + mark + "Ab12Cd"};
}

// The temporary folder chosen for the rows of defaultTempFolderIsThePlayersOwn.
void CheckDefaultTempFolderIsThePlayersOwn();

// A file made at the history's name between the append's look and its open: the rows go at its
// end.
void CheckANameTakenBeforeTheAppendIsAppendedTo();

} // namespace sorobina::testing
