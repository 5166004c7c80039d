#include "host/disk_append.h"
#include "host/disk_platform.h"
#include "host/disk_windows.h"

namespace sorobina::disk::platform {

namespace {

// Only a regular file of its own takes the rows: a link or a junction at the name, which a save
// never writes through here either, is refused.
Status checkAppendable(HANDLE file, const QString& path) {
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (!::GetFileInformationByHandleEx(file, FileAttributeTagInfo, &tag, sizeof tag))
        return failure(::GetLastError(), path);
    if (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return Status::failure(QStringLiteral("Link at a file name: %1").arg(shown(path)));
    if ((tag.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) || ::GetFileType(file) != FILE_TYPE_DISK)
        return Status::failure(QStringLiteral("Not a regular file: %1").arg(shown(path)));
    return Status::success();
}

Status lastByte(HANDLE file, const LARGE_INTEGER& size, char& last, const QString& path) {
    LARGE_INTEGER at{};
    at.QuadPart = size.QuadPart - 1;
    DWORD read = 0;
    if (!::SetFilePointerEx(file, at, nullptr, FILE_BEGIN) ||
        !::ReadFile(file, &last, 1, &read, nullptr) || read != 1)
        return failure(::GetLastError(), path);
    return Status::success();
}

// Writes bytes at the end in one go; a failure on the way cuts the file back to size bytes, so
// that no part of a row stays behind. No one else writes meanwhile: the file is open for this
// append alone (openAlone).
Status appendBytes(HANDLE file, const LARGE_INTEGER& size, const QByteArray& bytes,
                   const QString& path) {
    if (!::SetFilePointerEx(file, size, nullptr, FILE_BEGIN))
        return failure(::GetLastError(), path);
    for (qsizetype done = 0; done < bytes.size();) {
        DWORD written = 0;
        if (!::WriteFile(file, bytes.constData() + done, DWORD(bytes.size() - done), &written,
                         nullptr) ||
            written == 0) {
            const DWORD code = written == 0 && ::GetLastError() == ERROR_SUCCESS
                                   ? DWORD{ERROR_DISK_FULL}
                                   : ::GetLastError();
            // Should even this fail, the next append closes off the cut row first.
            if (::SetFilePointerEx(file, size, nullptr, FILE_BEGIN))
                ::SetEndOfFile(file);
            return failure(code, path);
        }
        done += qsizetype(written);
    }
    return Status::success();
}

// Opens the file for this append alone: sharing it for reading only, the handle is the lock
// that keeps every other append (another game started with 無視 on the lock box) out until it
// is closed. Another append holds it for one write and a flush, so it is waited for a while;
// one that holds it longer makes this append fail, not hang the game.
HANDLE openAlone(const std::wstring& name, bool& created) {
    for (int attempt = 0;; ++attempt) {
        // FILE_FLAG_OPEN_REPARSE_POINT opens a link itself, for checkAppendable to refuse.
        const HANDLE file = ::CreateFileW(
            name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        const DWORD code = ::GetLastError();
        if (file != INVALID_HANDLE_VALUE) {
            created = code != ERROR_ALREADY_EXISTS;
            return file;
        }
        if (code != ERROR_SHARING_VIOLATION || attempt == 500)
            return file;
        ::Sleep(10);
    }
}

} // namespace

// NTFS journals folder entries, so a new file needs no flush of its folder.
Status appendToFile(const QString& path, const QByteArray& header, const QByteArray& lines) {
    const std::wstring name = nativeName(path);
    bool created = false;
    const HANDLE file = openAlone(name, created);
    if (file == INVALID_HANDLE_VALUE)
        return failure(::GetLastError(), path);
    Status s = checkAppendable(file, path);
    LARGE_INTEGER size{};
    if (s.ok() && !::GetFileSizeEx(file, &size))
        s = failure(::GetLastError(), path);
    char last = 0;
    if (s.ok() && size.QuadPart > 0)
        s = lastByte(file, size, last, path);
    if (s.ok())
        reachedStep(WriteStep::Measured, path);
    if (s.ok())
        s = appendBytes(file, size, appendedBytes(size.QuadPart, last, header, lines), path);
    if (!s.ok()) {
        ::CloseHandle(file);
        // A file made for these rows goes with them.
        if (created)
            ::DeleteFileW(name.c_str());
        return s;
    }
    // From here the rows are in the file: a failure to put them on disk says so, and never that
    // they were not written.
    if (!::FlushFileBuffers(file)) {
        const DWORD code = ::GetLastError();
        ::CloseHandle(file);
        return Status::unconfirmed(failure(code, path).error());
    }
    if (!::CloseHandle(file))
        return Status::unconfirmed(failure(::GetLastError(), path).error());
    return Status::success();
}

} // namespace sorobina::disk::platform
