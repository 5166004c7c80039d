/*
 * Answers the game's requests from queues and fields that a test fills in beforehand, and notes
 * most of them in one shared journal, so their order can be checked across kinds of call. File
 * services share one path: write the journal entry, look for a queued failure of that operation,
 * and only without one go on to the disk functions. Boxes and modal screens run a test's callback
 * in place of an event loop, nested calls included. Once the unattended flag is set, they skip
 * those callbacks and boxes draw their answers from a separate source.
 */
#include "host/scripted_host.h"

#include "host/disk.h"
#include "host/disk_append.h"

#include <QDir>
#include <QTimeZone>
#include <QWidget>
#include <algorithm>

namespace sorobina {

namespace {

// A box or modal screen counted as open while its script runs, and counted down even when
// the script ends the program.
struct Open {
    // Pre-increment yields the counter itself, so the reference binds to the caller's variable and
    // the destructor lowers that same one.
    explicit Open(int& depth) : depth_(++depth) {}
    ~Open() { --depth_; }
    Open(const Open&) = delete;
    Open& operator=(const Open&) = delete;

private:
    int& depth_;
};

} // namespace

// The clock has a fixed offset of 9 * 3600 = 32400 seconds, so the time reported does not depend
// on the time zone of the machine running the test.
ScriptedHost::ScriptedHost()
    : appFolder(disk::currentDirectory()), defaultTemp(QDir::toNativeSeparators(QDir::tempPath())),
      clock(QDate(2026, 12, 20), QTime(9, 41, 7), QTimeZone(9 * 3600)) {}

void ScriptedHost::failNext(Op op, const QString& description, bool unconfirmed) {
    failures_.emplace_back(op, unconfirmed ? Status::unconfirmed(description)
                                           : Status::failure(description));
}

// Takes the oldest failure queued for op and leaves the others in order: with WriteFile A,
// ReadFile B, WriteFile C queued, a read takes B and the next write takes A. Without a match,
// status is left untouched.
bool ScriptedHost::takeFailure(Op op, Status& status) {
    const auto it = std::find_if(failures_.begin(), failures_.end(),
                                 [op](const auto& f) { return f.first == op; });
    if (it == failures_.end())
        return false;
    // Copied out before the erase, which invalidates the iterator.
    status = it->second;
    failures_.erase(it);
    return true;
}

MessageAnswer ScriptedHost::message(const QString& text, MessageIcon icon, MessageButtons buttons) {
    if (unattended) {
        journal << QStringLiteral("unseen message");
        return unattendedAnswers_.next(buttons);
    }
    messages.push_back({QStringLiteral("Sorobina"), text, icon, buttons});
    journal << QStringLiteral("message");
    if (whileShown) {
        // The scope ends before an answer is picked, so the box no longer counts as open by then.
        const Open open(modalDepth_);
        whileShown(messages.back());
    }
    // As the Qt host answers a box that is up when the host starts closing the program.
    if (unattended)
        return unattendedAnswers_.next(buttons);
    // Reached only while attended; a box closed by the unattended path leaves this queue as it
    // was.
    if (!answers.empty()) {
        const MessageAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Abort;
}

void ScriptedHost::showModal(QWidget& screen, QWidget*) {
    if (unattended) {
        journal << QStringLiteral("unseen modal ") + screen.objectName();
        return;
    }
    journal << QStringLiteral("modal ") + screen.objectName();
    if (modalScreens.empty())
        return;
    // Moved out and popped before it runs, so that a modal screen opened from within the driver
    // gets the next driver in the queue, not this one again.
    const auto drive = std::move(modalScreens.front());
    modalScreens.pop_front();
    const Open open(modalDepth_);
    drive(screen);
}

void ScriptedHost::beep() {
    ++beeps;
    journal << QStringLiteral("beep");
}

void ScriptedHost::prepareBeep() {
    journal << QStringLiteral("prepare beep");
}

void ScriptedHost::seedRandom() {
    seeded = true;
    journal << QStringLiteral("seed");
}

float ScriptedHost::randomDraw() {
    if (!draws.empty()) {
        const float v = draws.front();
        draws.pop_front();
        return v;
    }
    // The shift keeps 24 bits, which a float holds exactly, so the largest result is 16777215 /
    // 16777216, still below 1. A draw of 0x80000000 becomes 8388608 / 16777216 = 0.5.
    return static_cast<float>(generator_() >> 8) / 16777216.0f;
}

QString ScriptedHost::applicationFolder() {
    return appFolder;
}

QString ScriptedHost::perUserFolder() {
    return dataFolder;
}

FolderClaim ScriptedHost::claimFolder(QString& why) {
    journal << QStringLiteral("claim folder");
    if (folderClaims.empty())
        return FolderClaim::Claimed;
    // The binding holds a copy of the pair, so both parts outlive the pop. With no claim queued,
    // why keeps whatever the caller had in it.
    const auto [claim, reason] = folderClaims.front();
    folderClaims.pop_front();
    why = reason;
    return claim;
}

Status ScriptedHost::defaultTempFolder(QString& folder) {
    folder = defaultTemp;
    Status s;
    if (takeFailure(Op::DefaultTempFolder, s))
        return s;
    return Status::success();
}

QString ScriptedHost::currentDirectory() {
    return disk::currentDirectory();
}

Status ScriptedHost::setCurrentDirectory(const QString& path) {
    journal << QStringLiteral("cd ") + path;
    Status s;
    if (takeFailure(Op::SetCurrentDirectory, s))
        return s;
    return disk::setCurrentDirectory(path);
}

// Leaves no journal entry and cannot be made to fail, as Op has no value for it.
bool ScriptedHost::nameExists(const QString& path) {
    return disk::nameExists(path);
}

Status ScriptedHost::probeFile(const QString& path) {
    journal << QStringLiteral("probe ") + path;
    Status s;
    if (takeFailure(Op::ProbeFile, s))
        return s;
    return disk::probeFile(path);
}

Status ScriptedHost::modificationTime(const QString& path, QDateTime& time) {
    return disk::modificationTime(path, time);
}

Status ScriptedHost::readFile(const QString& path, qint64 maxBytes, QByteArray& content) {
    journal << QStringLiteral("read ") + path;
    Status s;
    if (takeFailure(Op::ReadFile, s)) {
        // Cleared so that a caller reusing its buffer cannot take earlier bytes for the content of
        // the failed read.
        content.clear();
        return s;
    }
    return disk::readFile(path, maxBytes, content);
}

Status ScriptedHost::readLines(const QString& path, qint64 maxLineBytes, const LineTaker& take) {
    journal << QStringLiteral("read ") + path;
    Status s;
    // Shares Op::ReadFile with readFile(), so a queued failure goes to whichever of the two is
    // called first. take is then not called at all.
    if (takeFailure(Op::ReadFile, s))
        return s;
    return disk::readLines(path, maxLineBytes, take);
}

Status ScriptedHost::writeFile(const QString& path, const QByteArray& content) {
    journal << QStringLiteral("write ") + path;
    Status s;
    if (takeFailure(Op::WriteFile, s))
        return s;
    return disk::writeFile(path, content);
}

Status ScriptedHost::copyFile(const QString& from, const QString& to) {
    journal << QStringLiteral("copy ") + from + QStringLiteral(" -> ") + to;
    Status s;
    if (takeFailure(Op::CopyFile, s))
        return s;
    return disk::copyFile(from, to);
}

Status ScriptedHost::removeFile(const QString& path) {
    journal << QStringLiteral("remove ") + path;
    Status s;
    if (takeFailure(Op::RemoveFile, s))
        return s;
    return disk::removeFile(path);
}

Status ScriptedHost::appendFile(const QString& path, const QByteArray& header,
                                const QByteArray& lines) {
    journal << QStringLiteral("append ") + path;
    Status s;
    if (takeFailure(Op::AppendFile, s))
        return s;
    return disk::appendFile(path, header, lines);
}

Status ScriptedHost::readFileInPieces(const QString& path,
                                      const std::function<void(QByteArrayView)>& sink) {
    journal << QStringLiteral("read ") + path;
    Status s;
    if (takeFailure(Op::ReadFileInPieces, s))
        return s;
    return disk::readFileInPieces(path, sink);
}

Status ScriptedHost::openFileReader(const QString& path, std::unique_ptr<FileReader>& reader) {
    journal << QStringLiteral("read ") + path;
    // Dropped before the failure check, so an injected failure leaves no earlier reader behind.
    reader.reset();
    Status s;
    if (takeFailure(Op::ReadFileInPieces, s))
        return s;
    return disk::openFileReader(path, reader);
}

QDateTime ScriptedHost::localTime() {
    return clock;
}

Status ScriptedHost::startProgram(const QString& commandLine, std::function<void()> whenFailed) {
    journal << QStringLiteral("start ") + commandLine;
    // Recorded even when the start then fails, whereas whenFailed is kept only on success. After
    // one failed and one successful start there are two command lines but one callback, so the
    // indexes need not match.
    commandLines << commandLine;
    Status s;
    if (takeFailure(Op::StartProgram, s))
        return s;
    whenProgramsFail.push_back(std::move(whenFailed));
    return Status::success();
}

void ScriptedHost::endProgram() {
    ended = true;
    journal << QStringLiteral("end");
    // Unwinding destroys each Open on the way out, which brings openModals() back down.
    throw ProgramEnded{};
}

void ScriptedHost::closeUnattended() {
    // Only the flag changes here: a callback already running carries on, and message() looks at
    // the flag again once its callback returns.
    unattended = true;
    journal << QStringLiteral("close unattended");
}

// Counts nesting: a box whose callback runs inside a modal screen's driver makes it 2.
int ScriptedHost::openModals() const {
    return modalDepth_;
}

} // namespace sorobina
