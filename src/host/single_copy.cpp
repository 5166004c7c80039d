#include "host/single_copy.h"

#include <QCryptographicHash>
#include <QDir>

namespace sorobina {

SingleCopy::SingleCopy(const QString& applicationFolder, const QString& privateFolder,
                       QObject* parent)
    : QObject(parent), folder_(applicationFolder),
      name_(serverName(applicationFolder, privateFolder)) {}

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
        return !name_.isEmpty() && AskFirstCopy(name_, patience) ? FolderClaim::Answered
                                                                 : FolderClaim::NotAnswered;
    case FolderLock::Result::Unusable:
        return FolderClaim::Unusable;
    case FolderLock::Result::Taken:
        break;
    }
    // A name taken by something the game may not remove costs only the raising of this window
    // by a later start, which the lock still keeps from running.
    if (!name_.isEmpty())
        listener_ = ListenForLaterStarts(name_, [this] { emit raiseRequested(); });
    return FolderClaim::Claimed;
}

void SingleCopy::release() {
    listener_.reset();
    lock_.drop();
}

} // namespace sorobina
