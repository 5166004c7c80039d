#pragma once

#include "host/host.h"

#include <QPointer>
#include <cstdint>
#include <random>
#include <vector>

class QDialog;

namespace sorobina {
class SingleCopy;
}

namespace sorobina {

// The host of the running game: Qt message boxes and dialogs, the real disk, the desktop's
// opener for the help page.
class QtHost : public Host {
public:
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

    // The copy's hold on its folder, which claimFolder() takes and the end of the program gives
    // up; without one, claimFolder() claims nothing and says Claimed.
    void setSingleCopy(SingleCopy* copy) { singleCopy_ = copy; }

private:
    // Runs dialog modally, kept in open_ meanwhile so that closeUnattended() can close it.
    int exec(QDialog& dialog);

    std::mt19937 generator_;
    QString applicationFolder_;
    // The default temporary folder as first chosen: the run keeps to it, or fails.
    QString defaultTemp_;
    std::vector<QPointer<QDialog>> open_;
    bool unattended_ = false;
    SingleCopy* singleCopy_ = nullptr;
    UnattendedAnswers unattendedAnswers_;
};

// The random draw that 32 random bits give, 0 <= v < 1, as QtHost::randomDraw takes it.
float DrawFromBits(std::uint32_t bits);

} // namespace sorobina
