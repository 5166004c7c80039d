#include "bad_file.h"
#include "host/disk_windows.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <string>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <aclapi.h>
#include <windows.h>

namespace sorobina::hardening {

namespace {

// Names as the system takes them, and its words for a failure, as the host has them.
using disk::platform::nativeName;
using disk::platform::systemError;

bool MakeLink(const QString& name, const QString& target) {
    DWORD flags = SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
    if (QFileInfo(target).isDir())
        flags |= SYMBOLIC_LINK_FLAG_DIRECTORY;
    return ::CreateSymbolicLinkW(nativeName(name).c_str(), nativeName(target).c_str(), flags) != 0;
}

// An access list with no entry at all: no one may read the file, its owner included.
bool CloseToEveryone(const QString& name) {
    ACL empty{};
    if (!::InitializeAcl(&empty, sizeof empty, ACL_REVISION))
        return false;
    std::wstring native = nativeName(name);
    return ::SetNamedSecurityInfoW(native.data(), SE_FILE_OBJECT,
                                   DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                   nullptr, nullptr, &empty, nullptr) == ERROR_SUCCESS;
}

// Why links cannot be made here: an ordinary account needs developer mode or a privilege, and
// a file system may make something else of them (Wine keeps a Unix link that names a Windows
// path, which no longer reads as a link nor leads to its target).
QString WhyNoLinks() {
    const QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("target"));
    const QString link = dir.filePath(QStringLiteral("link"));
    if (!testing::Put(target, "target"))
        return QStringLiteral("No file can be made to link to");
    if (!MakeLink(link, target))
        return QStringLiteral("No symbolic link can be made here: ") +
               systemError(::GetLastError());
    const DWORD attributes = ::GetFileAttributesW(nativeName(link).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
        testing::Contents(link) != "target")
        return QStringLiteral("Symbolic links are not kept as links here: a link made to a file "
                              "neither shows as a reparse point nor reads its target");
    return QString();
}

// Why a file cannot be made unreadable here: a file system that keeps access lists without
// enforcing them (Wine's) still reads the file.
QString WhyNoClosedFiles() {
    const QTemporaryDir dir;
    const QString probe = dir.filePath(QStringLiteral("closed"));
    if (!testing::Put(probe, "x") || !CloseToEveryone(probe))
        return QStringLiteral("No access list can be set here: ") + systemError(::GetLastError());
    const HANDLE handle = ::CreateFileW(nativeName(probe).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return QString();
    ::CloseHandle(handle);
    return QStringLiteral("This file system does not enforce access lists: a file closed to "
                          "everyone still reads");
}

} // namespace

QString CannotPlace(Shape shape) {
    switch (shape) {
    case Shape::Fifo:
        return QStringLiteral("Windows keeps named pipes out of folders: no FIFO can take the "
                              "name of a file");
    case Shape::Link: {
        static const QString why = WhyNoLinks();
        return why;
    }
    case Shape::Unreadable: {
        static const QString why = WhyNoClosedFiles();
        return why;
    }
    case Shape::Bytes:
    case Shape::Folder:
        break;
    }
    return QString();
}

bool Place(const QString& name, Shape shape, const QByteArray& bytes, const QString& link) {
    switch (shape) {
    case Shape::Bytes:
        return testing::Put(name, bytes);
    case Shape::Unreadable:
        return testing::Put(name, bytes) && CloseToEveryone(name);
    case Shape::Folder:
        return QDir().mkdir(name) && testing::Put(name + QStringLiteral("/kept"), "kept");
    case Shape::Link:
        return MakeLink(name, link);
    case Shape::Fifo:
        break;
    }
    return false;
}

QString Snapshot(const QString& name) {
    // The attributes of the name itself: a link is not followed.
    const DWORD attributes = ::GetFileAttributesW(nativeName(name).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return QStringLiteral("nothing");
    const QString kept = QString::number(
        attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM), 16);
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return QStringLiteral("link to ") + QFileInfo(name).symLinkTarget();
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return QStringLiteral("folder ") + kept + QStringLiteral(" [") +
               testing::Entries(name).join(',') + ']';
    const QByteArray content = testing::Contents(name);
    return QStringLiteral("file ") + kept + ' ' + QString::number(content.size()) + ' ' +
           QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
}

bool WritesThroughOwnLinks() {
    return false;
}

bool LockRefusesLinks() {
    return false;
}

bool RunningAsRoot() {
    // An administrator is held to the access lists like anyone else.
    return false;
}

QString CannotGiveToAnotherUser() {
    return QStringLiteral("Another user's entry in a folder open to everyone is a POSIX matter: "
                          "Windows gives each user a temporary folder of their own");
}

bool GiveToAnotherUser(const QString&, const QString&) {
    return false;
}

bool RunsFree(const std::function<void()>& call, const QStringList&, std::chrono::milliseconds) {
    // Nothing in a Windows folder blocks an open as a FIFO does; a hang meets the time limit.
    call();
    return true;
}

} // namespace sorobina::hardening
