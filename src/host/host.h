#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <utility>

class QWidget;

namespace sorobina {

// What a host service reports: nothing when it worked, otherwise the host's own description of
// the failure, which the records messages show as their second line. A write can also fail
// after all its data went out (the flush to disk, or closing the file, failed): the data is in
// place but may not survive a crash, and unconfirmed() tells it from a write that left nothing.
class Status {
public:
    static Status success() { return Status(); }
    static Status failure(QString description) {
        Status s;
        s.error_ = description.isEmpty() ? QStringLiteral("Unknown error") : std::move(description);
        return s;
    }
    static Status unconfirmed(QString description) {
        Status s = failure(std::move(description));
        s.unconfirmed_ = true;
        return s;
    }

    bool ok() const { return error_.isEmpty(); }
    bool unconfirmed() const { return unconfirmed_; }
    const QString& error() const { return error_; }

private:
    QString error_;
    bool unconfirmed_ = false;
};

enum class MessageIcon { None, Error, Warning };
enum class MessageButtons { Ok, AbortRetryIgnore };
enum class MessageAnswer { Ok, Abort, Retry, Ignore };

// What a start finds of the guard that keeps one copy of the game to one application folder.
enum class FolderClaim {
    Claimed,     // this copy holds the folder now
    Answered,    // another copy holds it and was asked to bring its window to the front
    NotAnswered, // another copy holds it and did not answer in time
    Unusable,    // the guard cannot be used; the reason names the file
};

// How message boxes answer once the host is closing the program and no one may be there to
// answer: OK, and for Abort/Retry/Ignore one Retry, then Ignore, which gives the save up.
class UnattendedAnswers {
public:
    MessageAnswer next(MessageButtons buttons) {
        if (buttons == MessageButtons::Ok)
            return MessageAnswer::Ok;
        if (retried_)
            return MessageAnswer::Ignore;
        retried_ = true;
        return MessageAnswer::Retry;
    }

private:
    bool retried_ = false;
};

// A regular file opened once for reading and read on by its caller a slice at a time, as
// Host::readFileInPieces reads one whole: no further than the size it had when it was opened,
// and a file replaced, removed or cut shorter meanwhile is the read's failure.
class FileReader {
public:
    virtual ~FileReader() = default;
    // The size the file had when it was opened.
    virtual qint64 size() const = 0;
    // Hands sink the next bytes, at most most of them, a piece at a time; done once the whole
    // file is read. A failure ends the read; the pieces handed before stay handed.
    virtual Status readOn(qint64 most, const std::function<void(QByteArrayView)>& sink,
                          bool& done) = 0;
};

// Everything the game takes from its surroundings. The model and the screens call only this;
// main() hands them the Qt implementation, tests a ScriptedHost.
class Host {
public:
    virtual ~Host() = default;

    // A message box titled "Sorobina". Lines in text are separated by CR or CR LF.
    virtual MessageAnswer message(const QString& text, MessageIcon icon,
                                  MessageButtons buttons) = 0;

    // Shows screen modally over owner and returns once it is hidden or closed.
    virtual void showModal(QWidget& screen, QWidget* owner) = 0;

    virtual void beep() = 0;
    // Readies the beep ahead of its first use, without waiting: the quiz screen asks as a run
    // starts, so that the sound system's start does not hold up the first question's beep after
    // the count-down. beep() works without it.
    virtual void prepareBeep() = 0;

    // Seeds the random source from the clock; done once at start-up.
    virtual void seedRandom() = 0;
    // A draw v with 0 <= v < 1.
    virtual float randomDraw() = 0;

    // The folder that keeps the records and settings: the executable's folder, or a per-user
    // folder when that one is not writable. No trailing separator except at a root.
    virtual QString applicationFolder() = 0;
    // The player's own data folder, which a logout leaves in place: $XDG_DATA_HOME/Sorobina on
    // POSIX, %LOCALAPPDATA%\Sorobina on Windows, made when first needed. Empty where the host
    // has none.
    virtual QString perUserFolder() = 0;
    // Takes the one-copy guard of the application folder, or asks the copy that holds it to
    // come forward, waiting for its answer as long as the host's patience allows (3 s for the Qt
    // host). why tells what makes the guard unusable.
    virtual FolderClaim claimFolder(QString& why) = 0;
    // The folder that the settings' marker ">>" stands for: "c:\windows\temp" on Windows; on
    // POSIX one of the player's own, never one that other users share, checked at each call
    // (disk.h). folder names it even on failure: the folder chosen before that is no longer fit,
    // or none, empty, when none could be had.
    virtual Status defaultTempFolder(QString& folder) = 0;
    virtual QString currentDirectory() = 0;
    virtual Status setCurrentDirectory(const QString& path) = 0;

    // Relative paths resolve against the current directory.
    // Whether anything stands at path: a file, a folder, a link even where it leads nowhere.
    // A name that cannot be looked up (a folder on the way that may not be read) stands.
    virtual bool nameExists(const QString& path) = 0;
    // Whether a regular file can be opened for reading.
    virtual Status probeFile(const QString& path) = 0;
    // When the regular file at path was last written, in local time.
    virtual Status modificationTime(const QString& path, QDateTime& time) = 0;
    // Reads at most maxBytes from the start of a regular file.
    virtual Status readFile(const QString& path, qint64 maxBytes, QByteArray& content) = 0;
    // Reads a regular file line by line to its end. A line ends at CR LF, CR or LF; the last
    // needs no end. Each line goes to take without its end, in order; one longer than
    // maxLineBytes goes with tooLong set and no bytes, so memory stays within maxLineBytes
    // whatever the size of the file. take returns whether to go on. Fails when the file cannot
    // be opened or a read fails; the lines taken before stay taken.
    using LineTaker = std::function<bool(QByteArrayView line, bool tooLong)>;
    virtual Status readLines(const QString& path, qint64 maxLineBytes, const LineTaker& take) = 0;
    // Replaces path by content as a whole: afterwards it holds either its old bytes or all of
    // content, whatever happens on the way. A failure to put the replacement itself on disk
    // comes after it was made: unconfirmed(), with content in place.
    virtual Status writeFile(const QString& path, const QByteArray& content) = 0;
    // Copies from onto to in the same all-or-nothing way as writeFile.
    virtual Status copyFile(const QString& from, const QString& to) = 0;
    virtual Status removeFile(const QString& path) = 0;
    // Adds lines, whole lines each ended by CR LF, to the end of a regular file in one write and
    // flushes them to disk, so a crash can cut off only these lines. A new file starts with
    // header; a last line that lost its line end is closed off first. A failure before all of
    // them are written leaves the file as it was; one in the flush after it is unconfirmed().
    virtual Status appendFile(const QString& path, const QByteArray& header,
                              const QByteArray& lines) = 0;
    // Hands the bytes of a regular file to sink in order, a piece at a time, so a large file is
    // never held whole. The file is opened once, never waited on, and read no further than the
    // size it had then: what is appended meanwhile waits for the next read. A file replaced or
    // removed at the name, or cut shorter, while it is read is the read's failure; the pieces
    // handed before stay handed. A missing file is no failure and hands nothing.
    virtual Status readFileInPieces(const QString& path,
                                    const std::function<void(QByteArrayView)>& sink) = 0;
    // Opens a regular file for reading a slice at a time, as readFileInPieces opens it; with
    // nothing at the name, reader stays empty and that is no failure.
    virtual Status openFileReader(const QString& path, std::unique_ptr<FileReader>& reader) = 0;

    // The local time now, with its offset from UTC.
    virtual QDateTime localTime() = 0;

    // Starts a program from a command line such as "Explorer Readme.htm", without waiting.
    // Where the host can tell that the program failed after it started (on POSIX: it exited
    // with an error), whenFailed runs then, on the event thread. A start that fails is
    // reported by the result alone.
    virtual Status startProgram(const QString& commandLine, std::function<void()> whenFailed) = 0;

    // Ends the program at once; never returns.
    [[noreturn]] virtual void endProgram() = 0;

    // The host is closing the program (a signal, the end of the session): from now on nothing
    // waits on the player, who may be gone. Message boxes are not shown and answer as
    // UnattendedAnswers does; modal screens are not shown; a box or modal screen already open
    // is answered so, or closed as its close box closes it.
    virtual void closeUnattended() = 0;
    // How many message boxes and modal screens are open, one over the other, their callers
    // waiting for them to close.
    virtual int openModals() const = 0;
    bool insideModal() const { return openModals() > 0; }
};

} // namespace sorobina
