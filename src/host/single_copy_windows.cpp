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
    const HANDLE file = ::CreateFileW(disk::platform::nativeName(path).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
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
