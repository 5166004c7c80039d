/*
 * Reads, writes and lists real files, and holds the current directory inside a temporary folder
 * for the life of a WorkFolder.
 */
#include "support/test_files.h"

#include <QDir>
#include <QFile>

namespace sorobina::testing {

QByteArray Contents(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "(cannot be read)";
    return file.readAll();
}

bool Put(const QString& path, const QByteArray& content) {
    QFile file(path);
    // A short write counts as failure too.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(content) == content.size();
}

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                  QDir::System);
}

WorkFolder::WorkFolder(const QStringList& folders, const QString& current)
    : previous_(QDir::currentPath()) {
    // Each early return leaves valid_ false and the current directory untouched.
    if (!dir_.isValid())
        return;
    const QDir root(dir_.path());
    for (const QString& folder : folders) {
        // mkdir makes one level and fails on an existing folder: {"a", "a/b"} works, while {"a/b"}
        // alone or {"a", "a"} leaves the object invalid.
        if (!root.mkdir(folder))
            return;
    }
    valid_ = QDir::setCurrent(current.isEmpty() ? dir_.path() : dir_.filePath(current));
}

WorkFolder::~WorkFolder() {
    // dir_ is destroyed after this body, so its folder is no longer the current directory when it
    // is removed; Windows would refuse to remove it otherwise.
    QDir::setCurrent(previous_);
}

QString WorkFolder::path() const {
    return QDir::toNativeSeparators(dir_.path());
}

QString WorkFolder::filePath(const QString& name) const {
    return QDir::toNativeSeparators(dir_.filePath(name));
}

} // namespace sorobina::testing
