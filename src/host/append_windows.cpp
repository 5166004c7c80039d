#include "host/disk_append.h"

#include <QDir>
#include <windows.h>

namespace sorobina::disk::platform {

namespace {

Status systemFailure(const QString& path) {
    const DWORD code = ::GetLastError();
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    const QString why = length > 0 ? QString::fromWCharArray(text, int(length)).trimmed()
                                   : QStringLiteral("Windows error %1").arg(code);
    ::LocalFree(text);
    return Status::failure(why + QStringLiteral(": ") + path);
}

Status appendTo(HANDLE file, const QString& path, const QByteArray& header,
                const QByteArray& lines) {
    if (::GetFileType(file) != FILE_TYPE_DISK)
        return Status::failure(QStringLiteral("Not a regular file: %1").arg(path));
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file, &size))
        return systemFailure(path);
    char last = 0;
    if (size.QuadPart > 0) {
        LARGE_INTEGER at{};
        at.QuadPart = size.QuadPart - 1;
        DWORD read = 0;
        if (!::SetFilePointerEx(file, at, nullptr, FILE_BEGIN) ||
            !::ReadFile(file, &last, 1, &read, nullptr) || read != 1)
            return systemFailure(path);
    }
    const QByteArray bytes = appendedBytes(size.QuadPart, last, header, lines);
    // Opened with FILE_APPEND_DATA alone, every write goes to the end of the file.
    for (qsizetype done = 0; done < bytes.size();) {
        DWORD written = 0;
        if (!::WriteFile(file, bytes.constData() + done, DWORD(bytes.size() - done), &written,
                         nullptr) ||
            written == 0)
            return systemFailure(path);
        done += qsizetype(written);
    }
    if (!::FlushFileBuffers(file))
        return systemFailure(path);
    return Status::success();
}

} // namespace

// NTFS journals folder entries, so a new file needs no flush of its folder.
Status appendToFile(const QString& path, const QByteArray& header, const QByteArray& lines) {
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    HANDLE file =
        ::CreateFileW(name.c_str(), FILE_READ_DATA | FILE_APPEND_DATA | SYNCHRONIZE,
                      FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return systemFailure(path);
    const Status s = appendTo(file, path, header, lines);
    ::CloseHandle(file);
    return s;
}

} // namespace sorobina::disk::platform
