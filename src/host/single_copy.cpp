#include "host/single_copy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>

namespace sorobina {

SingleCopy::SingleCopy(const QString& applicationFolder, QObject* parent)
    : QObject(parent), folder_(applicationFolder), lock_(lockPath(applicationFolder)) {
    // A lock is stale only when its process has gone: a game may run for days.
    lock_.setStaleLockTime(0);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            socket->disconnectFromServer();
            emit raiseRequested();
        }
    });
}

QString SingleCopy::lockPath(const QString& applicationFolder) {
    return QDir(applicationFolder).filePath(QStringLiteral("Sorobina.lock"));
}

// The folder and the player's home make the name, so that neither another folder's copy nor
// another user's answers.
QString SingleCopy::serverName(const QString& applicationFolder) {
    const QByteArray key =
        QDir(applicationFolder).absolutePath().toUtf8() + '\0' + QDir::homePath().toUtf8();
    const QString name =
        QStringLiteral("Sorobina-") +
        QString::fromLatin1(
            QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24));
    const QString folder = serverFolder();
    return folder.isEmpty() ? name : QDir(folder).filePath(name);
}

bool SingleCopy::claim() {
    if (lock_.tryLock(0)) {
        const QString name = serverName(folder_);
        server_.setSocketOptions(QLocalServer::UserAccessOption);
        // Only a copy that has gone leaves the name behind: this one holds the lock.
        QLocalServer::removeServer(name);
        // A name taken by someone else costs only the raising of this window by a later start,
        // which the lock still keeps from running.
        if (!server_.listen(name))
            server_.close();
        return true;
    }
    // A folder where no lock can be made at all (read-only media) still lets the game run.
    if (lock_.error() != QLockFile::LockFailedError)
        return true;
    QLocalSocket socket;
    socket.connectToServer(serverName(folder_));
    if (socket.waitForConnected(2000))
        socket.waitForDisconnected(2000);
    return false;
}

void SingleCopy::release() {
    server_.close();
    lock_.unlock();
}

} // namespace sorobina
