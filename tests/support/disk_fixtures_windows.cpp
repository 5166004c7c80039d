/*
 * Fills the disk fixtures on Windows, where nothing gets mounted, locked or limited: whatever is
 * refused leaves its reason in why_ or in the caller's why.
 */
#include "support/disk_fixtures.h"

#include <QDir>

namespace sorobina::testing {

SmallFileSystem::SmallFileSystem(const QString& folder, int, int) : folder_(folder) {
    // Nothing is mounted here, but the folder is still made, parents included.
    QDir().mkpath(folder);
    why_ = QStringLiteral("A file system of a few KiB is mounted from Linux's tmpfs");
}

SmallFileSystem::~SmallFileSystem() = default;

bool Immutable::change(bool) {
    why_ = QStringLiteral("The immutable attribute (chattr +i) is Linux's");
    return false;
}

AsOrdinaryUser::AsOrdinaryUser() {
    // No account here reads past a file's access list the way root reads past its mode.
    active_ = true;
}

AsOrdinaryUser::~AsOrdinaryUser() = default;

bool MakeFifo(const QString&, QString& why) {
    why = QStringLiteral("Windows keeps named pipes out of folders: no FIFO can take the name of "
                         "a file");
    return false;
}

// The function passed in is not called, so none of its effects can be expected after false.
bool WithTightAddressSpace(const std::function<void()>&, QString& why) {
    why = QStringLiteral("Address-space limits (setrlimit) are a POSIX matter");
    return false;
}

} // namespace sorobina::testing
