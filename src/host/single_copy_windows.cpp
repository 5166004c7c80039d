#include "host/disk_windows.h"
#include "host/single_copy.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <algorithm>

namespace sorobina {

namespace {

// What the first copy sends back: it has been asked, and its window comes forward.
constexpr char Answer = '\n';

} // namespace

FolderLock::~FolderLock() {
    drop();
}

// LockFileEx holds until the handle closes, and the system closes it when the process ends, a
// process killed outright included. Shared opening lets the next start reach the lock to find
// it held.
FolderLock::Result FolderLock::take(const QString& path, QString& why) {
    drop();
    const auto open = [&](DWORD access) {
        return ::CreateFileW(disk::platform::nativeName(path).c_str(), access,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    HANDLE file = open(GENERIC_READ | GENERIC_WRITE);
    // A read-only lock file still locks; it only cannot tell where this copy listens.
    if (file == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_ACCESS_DENIED)
        file = open(GENERIC_READ);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD code = ::GetLastError();
        // Opened without sharing by an earlier copy that held it so.
        if (code == ERROR_SHARING_VIOLATION)
            return Result::Held;
        why = disk::platform::failure(code, path).error();
        return Result::Unusable;
    }
    if (::GetFileType(file) != FILE_TYPE_DISK) {
        ::CloseHandle(file);
        why = QStringLiteral("Not a regular file: %1").arg(disk::platform::shown(path));
        return Result::Unusable;
    }
    OVERLAPPED at{};
    if (!::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        const DWORD code = ::GetLastError();
        ::CloseHandle(file);
        if (code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING)
            return Result::Held;
        why = disk::platform::failure(code, path).error();
        return Result::Unusable;
    }
    handle_ = reinterpret_cast<qintptr>(file);
    return Result::Taken;
}

// The lock covers the file's first byte, which no other process may read while it is held:
// the address follows it.
constexpr LONG AddressOffset = 1;

void FolderLock::tell(const QString& address) {
    const HANDLE file = reinterpret_cast<HANDLE>(handle_);
    const QByteArray line = address.toUtf8() + '\n';
    DWORD written = 0;
    if (handle_ == -1 ||
        ::SetFilePointer(file, AddressOffset, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
        return;
    if (::WriteFile(file, line.constData(), DWORD(line.size()), &written, nullptr))
        ::SetEndOfFile(file);
}

QString FolderLock::told(const QString& path) {
    const HANDLE file = ::CreateFileW(disk::platform::nativeName(path).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return QString();
    QByteArray content(4096, Qt::Uninitialized);
    DWORD read = 0;
    OVERLAPPED at{};
    at.Offset = AddressOffset;
    const bool ok = ::ReadFile(file, content.data(), DWORD(content.size()), &read, &at) != 0;
    ::CloseHandle(file);
    content.truncate(ok ? qsizetype(read) : 0);
    // A line cut short is still being written.
    if (!content.endsWith('\n'))
        return QString();
    return QString::fromUtf8(content.left(content.indexOf('\n')));
}

void FolderLock::drop() {
    if (handle_ != -1)
        ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
    handle_ = -1;
}

// A named pipe: its name is the whole address, and UserAccessOption keeps it the player's.
QString ServerAddress(const QString& name, const QString&) {
    return name;
}

std::unique_ptr<QObject> ListenForLaterStarts(const QString& address, std::function<void()> asked) {
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(address);
    if (!server->listen(address))
        return nullptr;
    QLocalServer* const listening = server.get();
    QObject::connect(listening, &QLocalServer::newConnection, listening,
                     [listening, asked = std::move(asked)] {
                         while (QLocalSocket* socket = listening->nextPendingConnection()) {
                             QObject::connect(socket, &QLocalSocket::disconnected, socket,
                                              &QObject::deleteLater);
                             socket->write(&Answer, 1);
                             socket->disconnectFromServer();
                             asked();
                         }
                     });
    return server;
}

bool AskFirstCopy(const QString& address, std::chrono::milliseconds patience) {
    const QDeadlineTimer deadline(patience);
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(address);
        if (socket.waitForConnected(int(deadline.remainingTime())))
            break;
        socket.abort();
        if (deadline.hasExpired())
            return false;
        QThread::msleep(std::min<qint64>(50, deadline.remainingTime()));
    }
    while (socket.bytesAvailable() == 0) {
        if (!socket.waitForReadyRead(int(deadline.remainingTime())))
            return socket.bytesAvailable() > 0;
    }
    return true;
}

} // namespace sorobina
