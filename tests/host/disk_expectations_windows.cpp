// Windows: the system's texts of failures are its own (only their form is checked), the
// program's folder serves whenever it is writable, no reparse point at a save's name is followed
// or replaced, and temporary files go to the system's temporary folder. What is POSIX's alone
// (address-space limits, devices, FIFOs, sockets, leftovers of a killed save) is skipped.

#include "disk_expectations.h"
#include "host/disk.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <filesystem>
#include <system_error>

namespace sorobina::testing {

void CheckReadingAsksOnlyForWhatTheFileHolds(const QTemporaryDir&) {
    QSKIP("Address-space limits are a Linux test");
}

void CheckReadFailuresGiveTheSystemsReason() {
    QSKIP("The reasons are the system's own; POSIX texts are checked here");
}

void CheckFolderNotEnteredError(const Status& s, const QString& gone) {
    // The system's own words, then the folder.
    QVERIFY2(s.error().endsWith(": " + QDir::toNativeSeparators(gone)), qPrintable(s.error()));
    QVERIFY(!s.error().startsWith(":"));
}

bool NameChangesWhileOpen() {
    // The reader shares deleting, yet a file open is replaced by a rename or gone from its
    // folder only where the file system gives POSIX semantics (NTFS on recent Windows), not
    // under Wine: elsewhere the rename fails and the name stays until the read's handle closes.
    return false;
}

bool InstalledCopyGoesPerUser() {
    // The program's folder serves whenever it is writable, for every kind of install.
    return false;
}

void CheckChosenApplicationFolder(const QString& chosen, const QString& folder, const QString&,
                                  bool perUser) {
    // The per-user folder is the system's application-data folder.
    QCOMPARE(chosen == QDir::toNativeSeparators(folder), !perUser);
}

void CheckLinkToWhatIsNoRegularFileIsRefused() {
    // No reparse point at the name is followed or replaced.
    QFETCH(QString, kind);
    if (kind != "folder")
        QSKIP("Devices, FIFOs and sockets are POSIX files");
    const QTemporaryDir work;
    const QString thing = work.filePath("thing");
    QVERIFY(QDir().mkdir(thing));
    const QString link = work.filePath("Sorobina.dat");
    std::error_code made;
    std::filesystem::create_directory_symlink(thing.toStdWString(), link.toStdWString(), made);
    if (made)
        QSKIP(qPrintable("Cannot make a link here: " + QString::fromStdString(made.message())));
    const Status s = disk::writeFile(link, QByteArray(1620, 'n'));
    QCOMPARE(s.error(), "Link at a file name: " + QDir::toNativeSeparators(link));
    QVERIFY(QFileInfo(link).isSymLink());
    QVERIFY(QDir(thing).isEmpty());
}

void CheckLeftoversOfAKilledSaveGo() {
    QSKIP("Leftovers are a POSIX matter: the Windows replace leaves none behind on a kill");
}

void CheckDefaultTempFolderIsThePlayersOwn() {
    QString folder;
    QVERIFY(disk::chooseDefaultTempFolder(folder).ok());
    QCOMPARE(folder, QStringLiteral("c:\\windows\\temp"));
    QVERIFY(disk::checkDefaultTempFolder(folder).ok());
}

void CheckANameTakenBeforeTheAppendIsAppendedTo() {
    QSKIP("Windows opens or makes the file in one step, which no one comes between");
}

} // namespace sorobina::testing
