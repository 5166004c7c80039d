// Windows: the system's texts of failures are its own (only their form is checked), the
// program's folder serves whenever it is writable, no reparse point at a save's name is followed
// or replaced, and temporary files go to the system's temporary folder. What is POSIX's alone
// (address-space limits, devices, FIFOs, sockets) is skipped.

#include "disk_expectations.h"
#include "host/disk.h"
#include "support/test_files.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <filesystem>
#include <system_error>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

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

// Wine lets its own user write wherever the Unix user may, root everywhere: foreign_folder.sh
// runs this as a second user, in a Wine prefix of that user's, beside a folder of root's, and
// names the folder in SOROBINA_FOREIGN_FOLDER.
void AsUserWhoMayNotWrite(
    const std::function<void(const QString& folder, const QString& dataFolder)>& check) {
    const QString folder = qEnvironmentVariable("SOROBINA_FOREIGN_FOLDER");
    if (folder.isEmpty())
        QSKIP("Needs a second user beside another's folder: foreign_folder.sh runs this so");
    QVERIFY(QFileInfo(folder).isDir());
    check(QDir::fromNativeSeparators(folder), QString());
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
    const QTemporaryDir work;
    const QString folder = work.filePath("leftovers");
    const QString mark = "Sorobina.dat.sorobina-new-";
    QVERIFY(QDir().mkpath(folder + "/" + mark + "Folder"));
    // Names differ by case alone for no one here: a mark in other letters is the save's too.
    const QStringList gone = {mark + "Ab12Cd", mark + "0a1b2c", "SOROBINA.DAT.SOROBINA-NEW-zzzzzz"};
    // The player's own files that merely look like a temporary name stay.
    QStringList kept = KeptBesideLeftovers(mark);
    for (const QString& name : gone + kept) {
        if (name != mark + "Folder")
            QVERIFY(Put(folder + "/" + name, "left over"));
    }
    const QString victim = work.filePath("kept.txt");
    QVERIFY(Put(victim, "the player's"));
    std::error_code linked;
    std::filesystem::create_symlink(victim.toStdWString(),
                                    (folder + "/" + mark + "Linked").toStdWString(), linked);
    if (!linked)
        kept << mark + "Linked";
    // A save running at the same time holds its new file, shared for deleting alone.
    const HANDLE locked = ::CreateFileW(
        QDir::toNativeSeparators(folder + "/" + mark + "Locked").toStdWString().c_str(),
        GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    QVERIFY(locked != INVALID_HANDLE_VALUE);

    const QByteArray content(1620, 'n');
    const Status s = disk::writeFile(folder + "/Sorobina.dat", content);
    ::CloseHandle(locked);
    QVERIFY2(s.ok(), qPrintable(s.error()));
    QStringList expected = kept + QStringList{"Sorobina.dat"};
    expected.sort(Qt::CaseInsensitive);
    QCOMPARE(Entries(folder), expected);
    QCOMPARE(Contents(victim), QByteArray("the player's"));
    QCOMPARE(Contents(folder + "/Sorobina.dat"), content);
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
