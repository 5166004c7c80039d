/*
 * Fills a file system to its last byte, ties a path's immutable attribute to an object's lifetime,
 * and walks up the folders above a path.
 */
#include "support/disk_fixtures.h"

#include <QDir>
#include <QFile>

namespace sorobina::testing {

void SmallFileSystem::fillUp() const {
    QFile filler(folder_ + QStringLiteral("/filler"));
    // Unbuffered, so a full disk shows in write's own result, which ends the loops.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    const QByteArray block(256, 'f');
    while (filler.write(block) > 0) {
    }
    while (filler.write("f", 1) > 0) {
    }
}

Immutable::Immutable(const QString& path) : path_(path) {
    set_ = change(true);
}

Immutable::~Immutable() {
    if (set_)
        change(false);
}

bool ReachableByOthers(const QString& path) {
    QDir up(path);
    while (up.cdUp()) {
        if (!(QFile::permissions(up.path()) & QFile::ExeOther))
            return false;
        if (up.isRoot())
            break;
    }
    return true;
}

} // namespace sorobina::testing
