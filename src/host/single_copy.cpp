#include "host/single_copy.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QThread>
#include <algorithm>

namespace sorobina {

namespace {

// What the first copy sends back: it has been asked, and its window comes forward.
constexpr char Answer = '\n';

} // namespace

SingleCopy::SingleCopy(const QString& applicationFolder, const QString& privateFolder,
                       QObject* parent)
    : QObject(parent), folder_(applicationFolder),
      name_(serverName(applicationFolder, privateFolder)) {
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            socket->write(&Answer, 1);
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
QString SingleCopy::serverName(const QString& applicationFolder, const QString& privateFolder) {
    const QByteArray key =
        QDir(applicationFolder).absolutePath().toUtf8() + '\0' + QDir::homePath().toUtf8();
    const QString name =
        QStringLiteral("Sorobina-") +
        QString::fromLatin1(
            QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24));
    return ServerAddress(name, privateFolder);
}

FolderClaim SingleCopy::claim(std::chrono::milliseconds patience, QString& why) {
    switch (lock_.take(lockPath(folder_), why)) {
    case FolderLock::Result::Held:
        return askHolder(patience) ? FolderClaim::Answered : FolderClaim::NotAnswered;
    case FolderLock::Result::Unusable:
        return FolderClaim::Unusable;
    case FolderLock::Result::Taken:
        break;
    }
    if (!name_.isEmpty()) {
        server_.setSocketOptions(QLocalServer::UserAccessOption);
        // Only a copy that has gone leaves the name behind: this one holds the lock.
        QLocalServer::removeServer(name_);
        // A name taken by something the game may not remove costs only the raising of this
        // window by a later start, which the lock still keeps from running.
        if (!server_.listen(name_))
            server_.close();
    }
    return FolderClaim::Claimed;
}

bool SingleCopy::askHolder(std::chrono::milliseconds patience) {
    if (name_.isEmpty())
        return false;
    const QDeadlineTimer deadline(patience);
    QLocalSocket socket;
    // The holder may be between taking the lock and listening: it is tried again until the
    // patience runs out.
    for (;;) {
        socket.connectToServer(name_);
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

void SingleCopy::release() {
    server_.close();
    lock_.drop();
}

} // namespace sorobina
