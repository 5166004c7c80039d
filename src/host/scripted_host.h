#pragma once

// ScriptedHost: the Host that tests use instead of the Qt one. It never opens a real window or
// waits on a clock, and it records what the game asked of it.
//
//   ScriptedHost host;                                     // files go to the real disk
//   host.answers.push_back(MessageAnswer::Ignore);         // answer the next message box
//   host.modalScreens.push_back([](QWidget& w) { ... });   // drive the next modal screen
//   host.draws = {0.25f, 0.5f};                            // the next random draws
//   host.failNext(ScriptedHost::Op::WriteFile, "disk full"); // inject a file failure
//   host.whenProgramsFail.back()();                        // a started program fails
//   host.clock = QDateTime(...);                           // what localTime() reports
//                                                          // (2026-12-20 09:41:07 +09:00)
//   host.defaultTemp = "/tmp/x";                           // what defaultTempFolder() says
//   host.folderClaims.push_back({FolderClaim::Unusable, "why"}); // what claimFolder() says
//   try { SaveRecordsAndExit(host, state); } catch (const ProgramEnded&) { ... }
//   QCOMPARE(host.messages.at(0).text, ...);               // every box shown, in order
//   host.journal                                           // every call, e.g. "seed",
//                                                          // "read Sorobina.ini", "beep",
//                                                          // "prepare beep", "end"
//
// Message boxes take the queued answers in order; with none queued an OK box answers Ok and
// an Abort/Retry/Ignore box answers Abort (the answer that neither ends the program nor drops
// a record). A modal screen with no queued driver returns at once, as if closed. Random
// draws come from `draws` in order, then from a fixed generator. endProgram() throws
// ProgramEnded, so a test sees the end without its own process ending. File and folder
// services act on the real file system through the same code as the game; applicationFolder
// is whatever the test sets (the current directory by default), and so is the default
// temporary folder (the system's temporary folder by default, never a folder of the player's
// that the real host would choose). claimFolder() answers Claimed unless folderClaims holds
// answers. While a driver runs, the screen counts as open (openModals()).

#include "host/host.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <random>
#include <vector>

namespace sorobina {

struct ProgramEnded {};

class ScriptedHost : public Host {
public:
    struct ShownMessage {
        QString title;
        QString text;
        MessageIcon icon;
        MessageButtons buttons;
    };

    enum class Op {
        SetCurrentDirectory,
        ProbeFile,
        ReadFile,
        WriteFile,
        CopyFile,
        RemoveFile,
        AppendFile,
        ReadFileInPieces,
        StartProgram,
        DefaultTempFolder
    };

    ScriptedHost();

    // Makes the next call of op fail with description, without touching the disk; an
    // unconfirmed failure is one after all the data was written (Status::unconfirmed). A
    // DefaultTempFolder failure still names defaultTemp.
    void failNext(Op op, const QString& description, bool unconfirmed = false);

    std::deque<MessageAnswer> answers;
    std::vector<ShownMessage> messages;
    // Runs while each message box is up, before it is answered: what the game left on screen,
    // or what else happens meanwhile, such as the host closing the program. The box counts as
    // open (openModals()) while it runs.
    std::function<void(const ShownMessage&)> whileShown;
    std::deque<std::function<void(QWidget&)>> modalScreens;
    std::deque<float> draws;
    QString appFolder;
    // What perUserFolder() says: none unless a test gives one, so that no test writes into the
    // player's own data folder.
    QString dataFolder;
    QString defaultTemp;
    std::deque<std::pair<FolderClaim, QString>> folderClaims;
    QDateTime clock;
    int beeps = 0;
    bool seeded = false;
    bool ended = false;
    QStringList commandLines;
    // What each started program does should it fail after its start; a test calls one to play
    // that failure.
    std::vector<std::function<void()>> whenProgramsFail;
    QStringList journal;

    MessageAnswer message(const QString& text, MessageIcon icon, MessageButtons buttons) override;
    void showModal(QWidget& screen, QWidget* owner) override;
    void beep() override;
    void prepareBeep() override;
    void seedRandom() override;
    float randomDraw() override;
    QString applicationFolder() override;
    QString perUserFolder() override;
    FolderClaim claimFolder(QString& why) override;
    Status defaultTempFolder(QString& folder) override;
    QString currentDirectory() override;
    Status setCurrentDirectory(const QString& path) override;
    bool nameExists(const QString& path) override;
    Status probeFile(const QString& path) override;
    Status modificationTime(const QString& path, QDateTime& time) override;
    Status readFile(const QString& path, qint64 maxBytes, QByteArray& content) override;
    Status readLines(const QString& path, qint64 maxLineBytes, const LineTaker& take) override;
    Status writeFile(const QString& path, const QByteArray& content) override;
    Status copyFile(const QString& from, const QString& to) override;
    Status removeFile(const QString& path) override;
    Status appendFile(const QString& path, const QByteArray& header,
                      const QByteArray& lines) override;
    Status readFileInPieces(const QString& path,
                            const std::function<void(QByteArrayView)>& sink) override;
    Status openFileReader(const QString& path, std::unique_ptr<FileReader>& reader) override;
    QDateTime localTime() override;
    Status startProgram(const QString& commandLine, std::function<void()> whenFailed) override;
    [[noreturn]] void endProgram() override;
    void closeUnattended() override;
    int openModals() const override;

    // Set by closeUnattended(): boxes then answer unseen ("unseen message" in the journal,
    // nothing in messages) and modal screens are skipped ("unseen modal NAME").
    bool unattended = false;

private:
    bool takeFailure(Op op, Status& status);

    std::vector<std::pair<Op, Status>> failures_;
    UnattendedAnswers unattendedAnswers_;
    int modalDepth_ = 0;
    std::mt19937 generator_{20061};
};

} // namespace sorobina
