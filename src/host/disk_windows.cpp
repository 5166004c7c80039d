#include "host/disk_windows.h"

#include "host/disk_platform.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <string>

namespace sorobina::disk::platform {

namespace {

// The name is looked at without following a reparse point (a symbolic link or a junction):
// only a missing name or a file of its own may be replaced.
Status checkReplaceable(const QString& path) {
    // Backup semantics let a folder be opened too, so that it is told below as not a regular file
    // and not as a failed open. Full sharing keeps the look from disturbing other programs.
    const HANDLE handle = ::CreateFileW(
        nativeName(path).c_str(), FILE_READ_ATTRIBUTES,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD code = ::GetLastError();
        // Only the file itself may be missing: a missing folder gives ERROR_PATH_NOT_FOUND and
        // fails.
        if (code == ERROR_FILE_NOT_FOUND)
            return Status::success();
        return failure(code, path);
    }
    FILE_ATTRIBUTE_TAG_INFO tag{};
    const bool inspected =
        ::GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag) != 0;
    // Read before GetFileType and CloseHandle, which may both set a new code; it counts only when
    // inspected is false.
    const DWORD code = ::GetLastError();
    const DWORD type = ::GetFileType(handle);
    ::CloseHandle(handle);
    if (!inspected)
        return failure(code, path);
    // Tested before the folder attribute, because a junction carries both and is to be told as a
    // link.
    if (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return Status::failure(QStringLiteral("Link at a file name: %1").arg(shown(path)));
    if ((tag.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) || type != FILE_TYPE_DISK)
        return Status::failure(QStringLiteral("Not a regular file: %1").arg(shown(path)));
    // Windows refuses to replace a read-only file; some file systems (Wine's) would do it.
    if (tag.FileAttributes & FILE_ATTRIBUTE_READONLY)
        return failure(ERROR_ACCESS_DENIED, path);
    return Status::success();
}

// The new file of a save is "<name>.sorobina-new-" and six letters or digits: a form that only
// the save makes, so that no file of the player's own is taken for a leftover.
const QString LeftoverMark = QStringLiteral(".sorobina-new-");
constexpr qsizetype RandomLetters = 6;

bool isLeftoverName(const QString& entry, const QString& name) {
    const QString mark = name + LeftoverMark;
    if (entry.size() != mark.size() + RandomLetters || !entry.startsWith(mark, Qt::CaseInsensitive))
        return false;
    return std::all_of(entry.begin() + mark.size(), entry.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
    });
}

// A save killed midway leaves its new file behind under the name it was written under. Only
// regular files of that form go, never through a link, and none that a running save holds
// open: it shares its new file for deleting alone, so that opening it here fails.
void removeLeftovers(const QString& path) {
    const QFileInfo info(path);
    const QDir folder(info.absolutePath());
    const QStringList entries =
        folder.entryList({info.fileName() + LeftoverMark + QStringLiteral("*")},
                         QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (!isLeftoverName(entry, info.fileName()))
            continue;
        const HANDLE handle =
            ::CreateFileW(nativeName(folder.filePath(entry)).c_str(), DELETE | FILE_READ_ATTRIBUTES,
                          0, nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            continue;
        FILE_ATTRIBUTE_TAG_INFO tag{};
        FILE_DISPOSITION_INFO disposition{};
        disposition.DeleteFile = TRUE;
        if (::GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag) &&
            !(tag.FileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) &&
            ::GetFileType(handle) == FILE_TYPE_DISK)
            ::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition,
                                         sizeof disposition);
        ::CloseHandle(handle);
    }
}

// A new file beside path under a name no one else holds; CREATE_NEW never opens what is
// already there, a link included.
HANDLE createUnique(const QString& path, QString& name, DWORD& code) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = path + LeftoverMark +
               QStringLiteral("%1").arg(QRandomGenerator::system()->generate() % 0xFFFFFF,
                                        RandomLetters, 16, QLatin1Char('0'));
        reachedStep(WriteStep::Creating, name);
        // Shared for deleting alone: the rename goes through while the save holds it open, and
        // another save's clearing of leftovers cannot open it.
        const HANDLE handle =
            ::CreateFileW(nativeName(name).c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                          CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE)
            return handle;
        code = ::GetLastError();
        if (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS)
            return INVALID_HANDLE_VALUE;
    }
    return INVALID_HANDLE_VALUE;
}

Status writeAll(HANDLE handle, const QByteArray& content, const QString& name) {
    const char* data = content.constData();
    qsizetype left = content.size();
    while (left > 0) {
        // WriteFile counts in a DWORD, narrower than a 64-bit qsizetype, so the content goes in
        // chunks of at most 1 MiB: 2.5 MiB takes writes of 1, 1 and 0.5 MiB. Empty content skips
        // the loop and is still flushed.
        const DWORD chunk = static_cast<DWORD>(std::min<qsizetype>(left, 1 << 20));
        DWORD written = 0;
        if (!::WriteFile(handle, data, chunk, &written, nullptr))
            return failure(::GetLastError(), name);
        data += written;
        left -= written;
    }
    // The new file must be on disk before it takes the place of the one that holds the
    // player's records.
    if (!::FlushFileBuffers(handle))
        return failure(::GetLastError(), name);
    return Status::success();
}

} // namespace

std::wstring nativeName(const QString& path) {
    return QDir::toNativeSeparators(path).toStdWString();
}

QString systemError(DWORD code) {
    wchar_t* text = nullptr;
    // The system allocates the buffer and stores its address in text, hence the cast and the
    // LocalFree below. Inserts such as %1 stay as they are, since no arguments are given for them.
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QString reason = length ? QString::fromWCharArray(text, static_cast<qsizetype>(length))
                            : QStringLiteral("System error %1").arg(code);
    if (text)
        ::LocalFree(text);
    // System messages end in a line break, which must go first for the full stop to be found:
    // "Access is denied.\r\n" becomes "Access is denied".
    reason = reason.trimmed();
    if (reason.endsWith(QLatin1Char('.')))
        reason.chop(1);
    return reason;
}

QString shown(const QString& path) {
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

Status failure(DWORD code, const QString& path) {
    return Status::failure(systemError(code) + QStringLiteral(": ") + shown(path));
}

// GetFileAttributesW looks at a link itself, never where it leads.
bool nameExists(const QString& path) {
    if (::GetFileAttributesW(nativeName(path).c_str()) != INVALID_FILE_ATTRIBUTES)
        return true;
    const DWORD code = ::GetLastError();
    return code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND;
}

Status checkRegularFile(const QString& path) {
    // Opened for its attributes alone, through links, as reading it will be.
    const HANDLE handle =
        ::CreateFileW(nativeName(path).c_str(), FILE_READ_ATTRIBUTES,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return failure(::GetLastError(), path);
    BY_HANDLE_FILE_INFORMATION info{};
    const bool inspected = ::GetFileInformationByHandle(handle, &info) != 0;
    const DWORD code = ::GetLastError();
    const DWORD type = ::GetFileType(handle);
    ::CloseHandle(handle);
    if (!inspected)
        return failure(code, path);
    // The type test turns away what is not on a disk, such as a pipe or the NUL device, even
    // though it opened.
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || type != FILE_TYPE_DISK)
        return Status::failure(QStringLiteral("Not a regular file: %1").arg(shown(path)));
    return Status::success();
}

namespace {

HANDLE handleOf(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

// The volume and the file's index on it, which tell one file from another.
bool identify(HANDLE handle, std::uint64_t& volume, std::uint64_t& index,
              BY_HANDLE_FILE_INFORMATION& info) {
    if (!::GetFileInformationByHandle(handle, &info))
        return false;
    volume = info.dwVolumeSerialNumber;
    index = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    return true;
}

} // namespace

ReadOnce::~ReadOnce() {
    if (handleOf(handle_) != INVALID_HANDLE_VALUE)
        ::CloseHandle(handleOf(handle_));
}

// No name in a folder opens a pipe or waits for another program, as a FIFO does on POSIX; a
// device name (CON, COM1) opens one, and its type refuses it. Folders open too
// (FILE_FLAG_BACKUP_SEMANTICS), to be refused as no regular file. Others may go on appending to
// the file and renaming it meanwhile.
Status ReadOnce::open(const QString& path, bool& missing) {
    path_ = path;
    const std::wstring name = nativeName(path);
    const HANDLE handle = ::CreateFileW(
        name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD code = ::GetLastError();
        // A link that leads nowhere is something at the name, and no history.
        missing = (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) &&
                  ::GetFileAttributesW(name.c_str()) == INVALID_FILE_ATTRIBUTES;
        return missing ? Status::success() : failure(code, path);
    }
    handle_ = reinterpret_cast<std::intptr_t>(handle);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!identify(handle, volume_, index_, info))
        return failure(::GetLastError(), path);
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
        ::GetFileType(handle) != FILE_TYPE_DISK)
        return Status::failure(QStringLiteral("Not a regular file: %1").arg(shown(path)));
    size_ = qint64((std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow);
    return Status::success();
}

Status ReadOnce::readSome(char* into, qint64 wanted, qint64& got) {
    DWORD n = 0;
    if (!::ReadFile(handleOf(handle_), into, DWORD(std::min(wanted, qint64{1} << 30)), &n, nullptr))
        return failure(::GetLastError(), path_);
    got = n;
    return Status::success();
}

Status ReadOnce::stillAtItsName() const {
    const HANDLE handle =
        ::CreateFileW(nativeName(path_).c_str(), FILE_READ_ATTRIBUTES,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD code = ::GetLastError();
        if (code == ERROR_FILE_NOT_FOUND)
            return Status::failure(QStringLiteral("Removed while read: %1").arg(shown(path_)));
        return failure(code, path_);
    }
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool identified = identify(handle, volume, index, info);
    const DWORD code = ::GetLastError();
    ::CloseHandle(handle);
    if (!identified)
        return failure(code, path_);
    if (volume != volume_ || index != index_)
        return Status::failure(QStringLiteral("Replaced while read: %1").arg(shown(path_)));
    return Status::success();
}

Status enterFolder(const QString& path) {
    // An empty path never reaches the system and is given a code of its own, as no call has set
    // one.
    if (path.isEmpty() || !::SetCurrentDirectoryW(nativeName(path).c_str()))
        return failure(path.isEmpty() ? DWORD{ERROR_PATH_NOT_FOUND} : ::GetLastError(), path);
    return Status::success();
}

Status replaceFile(const QString& path, const QByteArray& content) {
    if (Status s = checkReplaceable(path); !s.ok())
        return s;
    removeLeftovers(path);
    reachedStep(WriteStep::Inspected, path);
    QString name;
    DWORD code = ERROR_FILE_EXISTS;
    const HANDLE handle = createUnique(path, name, code);
    if (handle == INVALID_HANDLE_VALUE)
        return failure(code, path);
    Status s = writeAll(handle, content, path);
    if (s.ok())
        reachedStep(WriteStep::Written, path);
    if (s.ok() && !::MoveFileExW(nativeName(name).c_str(), nativeName(path).c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        s = failure(::GetLastError(), path);
    if (!s.ok())
        ::DeleteFileW(nativeName(name).c_str());
    ::CloseHandle(handle);
    return s;
}

// The program's folder serves whenever it is writable, however the program was installed.
bool installedIn(const QString&) {
    return false;
}

// The system's own folder, as the game has always used it.
Status chooseDefaultTempFolder(QString& folder, const QString&) {
    folder = QStringLiteral("c:\\windows\\temp");
    return Status::success();
}

Status checkDefaultTempFolder(const QString&) {
    return Status::success();
}

Status openFailure(const QString& path) {
    // Asks for the same read access again to get the system's reason. The cause may have passed
    // since, such as another program's lock; then the open succeeds and the general message below
    // is given.
    const HANDLE handle = ::CreateFileW(nativeName(path).c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return failure(::GetLastError(), path);
    ::CloseHandle(handle);
    return Status::failure(QStringLiteral("Cannot be opened now: %1").arg(shown(path)));
}

Status removeFile(const QString& path) {
    if (!::DeleteFileW(nativeName(path).c_str()))
        return failure(::GetLastError(), path);
    return Status::success();
}

} // namespace sorobina::disk::platform
