#pragma once

// Ways to make the disk refuse a write, for tests that run as root (as CI does) as well as for an
// ordinary user, and odd things to read. Each one reports whether it could be set up, so a test
// can skip where the machine does not allow it. The system's part is in disk_fixtures_posix.cpp
// (Linux) or disk_fixtures_windows.cpp.

#include <QString>
#include <functional>

namespace sorobina::testing {

// A tmpfs of a few KiB mounted on folder for the fixture's lifetime, with room for as many
// files and folders as inodes says (its root included) when it is not 0. Needs CAP_SYS_ADMIN.
class SmallFileSystem {
public:
    SmallFileSystem(const QString& folder, int kib, int inodes = 0);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return mounted_; }
    const QString& why() const { return why_; }

    // Writes a filler file until not one byte more fits.
    void fillUp() const;

private:
    QString folder_;
    QString why_;
    bool mounted_ = false;
};

// The immutable attribute (chattr +i), which even root cannot write through; taken off again
// on destruction so the temporary folder can be removed.
class Immutable {
public:
    explicit Immutable(const QString& path);
    ~Immutable();
    Immutable(const Immutable&) = delete;
    Immutable& operator=(const Immutable&) = delete;

    bool set() const { return set_; }
    const QString& why() const { return why_; }

private:
    bool change(bool on);

    QString path_;
    QString why_;
    bool set_ = false;
};

// Runs the fixture's scope as the ordinary user "nobody" when the tests run as root, so file
// modes count as they do for a player; the saved user id brings root back afterwards.
class AsOrdinaryUser {
public:
    AsOrdinaryUser();
    ~AsOrdinaryUser();
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

    bool active() const { return active_; }
    const QString& why() const { return why_; }

private:
    QString why_;
    bool active_ = false;
    bool switched_ = false;
};

// Whether an ordinary user can reach path: every folder above it lets others through.
bool ReachableByOthers(const QString& path);

// Makes a FIFO at path; false, with the reason in why, where that cannot be done.
bool MakeFifo(const QString& path, QString& why);

// Runs call with the address space limited to what the process uses and 512 MiB more, and
// then lifts the limit; false, with the reason in why, where no such limit can be set.
bool WithTightAddressSpace(const std::function<void()>& call, QString& why);

} // namespace sorobina::testing
