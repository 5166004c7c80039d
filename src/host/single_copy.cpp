#include "host/single_copy.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QThread>
#include <algorithm>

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

// Where the holder of the lock listens, as it wrote into the lock file: its private folder
// may not be the one this start would choose (another user took the first name since, or one
// of the two was started with $XDG_RUNTIME_DIR). A holder still on its way is given up to a
// second to write it; one that never does (a full disk) is asked where this start would listen.
QString SingleCopy::holderAddress(std::chrono::milliseconds patience) const {
    const QDeadlineTimer deadline(
        std::min<std::chrono::milliseconds>(patience, std::chrono::seconds(1)));
    for (;;) {
        const QString told = FolderLock::told(lockPath(folder_));
        if (!told.isEmpty())
            return told;
        if (deadline.hasExpired())
            return name_;
        QThread::msleep(20);
    }
}

FolderClaim SingleCopy::claim(std::chrono::milliseconds patience, QString& why) {
    switch (lock_.take(lockPath(folder_), why)) {
    case FolderLock::Result::Held: {
        const QString address = holderAddress(patience);
        return !address.isEmpty() && AskFirstCopy(address, patience) ? FolderClaim::Answered
                                                                     : FolderClaim::NotAnswered;
    }
    case FolderLock::Result::Unusable:
        return FolderClaim::Unusable;
    case FolderLock::Result::Taken:
        break;
    }
    // A name taken by something the game may not remove costs only the raising of this window
    // by a later start, which the lock still keeps from running.
    if (!name_.isEmpty())
        listener_ = ListenForLaterStarts(name_, [this] { emit raiseRequested(); });
    if (listener_)
        lock_.tell(name_);
    return FolderClaim::Claimed;
}

void SingleCopy::release() {
    listener_.reset();
    lock_.drop();
}

} // namespace sorobina
