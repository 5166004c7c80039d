#include "host/qt_host.h"

#include "host/beep.h"
#include "host/disk.h"
#include "host/disk_append.h"
#include "host/message_box.h"
#include "host/opener.h"
#include "host/single_copy.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace sorobina {

namespace {

// A box as narrow as its text would show its title cut short, "S...a": the window's title bar
// holds the icon and up to three buttons beside the title, in a font bolder and larger than
// the box's own.
void LeaveRoomForTitle(QMessageBox& box) {
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.25);
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(box.windowTitle()) + 4 * 2 * metrics.height();
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid)
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

QString visibleLines(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// The Abort/Retry/Ignore box has no Cancel, as on Windows: Escape and the close box do
// nothing, so that a stray key cannot end the program at start-up.
class NoCancel : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        return event->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel);
    }
};

QAbstractButton* Captioned(QMessageBox& box, const QString& caption) {
    for (QAbstractButton* button : box.buttons()) {
        if (button->text() == caption)
            return button;
    }
    return nullptr;
}

} // namespace

int QtHost::exec(QDialog& dialog) {
    open_.emplace_back(&dialog);
    const int result = dialog.exec();
    open_.pop_back();
    return result;
}

MessageAnswer QtHost::message(const QString& text, MessageIcon icon, MessageButtons buttons) {
    if (unattended_)
        return unattendedAnswers_.next(buttons);
    QMessageBox box;
    box.setWindowTitle(QStringLiteral("Sorobina"));
    box.setText(visibleLines(text));
    switch (icon) {
    case MessageIcon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case MessageIcon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case MessageIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    }
    // After the icon, whose setting lays the box out afresh.
    LeaveRoomForTitle(box);
    if (buttons == MessageButtons::Ok) {
        box.setStandardButtons(QMessageBox::Ok);
        exec(box);
        return MessageAnswer::Ok;
    }
    const message_box::Answers answers = message_box::AddAbortRetryIgnore(box);
    box.setDefaultButton(answers.retry);
    // The row of buttons stands in the focus chain for its first button; Tab from the last
    // answer would then go back to it, and an answer after the row in the chain (Abort, on
    // POSIX) could never be reached by Tab or the arrow keys.
    if (auto* row = box.findChild<QDialogButtonBox*>())
        row->setFocusProxy(nullptr);
    NoCancel noCancel;
    box.installEventFilter(&noCancel);
    // The message's own lines name the answers [中止], [再試行] and [無視].
    answers.abort->setText(QStringLiteral("中止"));
    answers.retry->setText(QStringLiteral("再試行"));
    answers.ignore->setText(QStringLiteral("無視"));
    exec(box);
    if (box.clickedButton() == answers.abort)
        return MessageAnswer::Abort;
    if (box.clickedButton() == answers.ignore)
        return MessageAnswer::Ignore;
    return MessageAnswer::Retry;
}

void QtHost::showModal(QWidget& screen, QWidget* owner) {
    if (unattended_)
        return;
    if (owner && screen.parentWidget() != owner)
        screen.setParent(owner, screen.windowFlags());
    if (auto* dialog = qobject_cast<QDialog*>(&screen)) {
        exec(*dialog);
        return;
    }
    screen.setWindowModality(Qt::ApplicationModal);
    screen.show();
}

void QtHost::beep() {
    PlayBeep();
}

void QtHost::prepareBeep() {
    PrepareBeep();
}

void QtHost::seedRandom() {
    generator_.seed(static_cast<std::mt19937::result_type>(QDateTime::currentMSecsSinceEpoch()));
}

float QtHost::randomDraw() {
    return DrawFromBits(generator_());
}

float DrawFromBits(std::uint32_t bits) {
    // The top 24 bits scaled by 2^-24: every value is below 1, unlike generate_canonical.
    return static_cast<float>(bits >> 8) / 16777216.0f;
}

QString QtHost::applicationFolder() {
    if (applicationFolder_.isEmpty())
        applicationFolder_ = disk::applicationFolder(QCoreApplication::applicationDirPath());
    return applicationFolder_;
}

QString QtHost::perUserFolder() {
    return disk::perUserFolder();
}

FolderClaim QtHost::claimFolder(QString& why) {
    // Long enough for a copy busy starting up, short enough that no one waits long for a hung
    // one.
    constexpr std::chrono::seconds Patience{3};
    return singleCopy_ ? singleCopy_->claim(Patience, why) : FolderClaim::Claimed;
}

// The backup of a save goes where the settings said when they were read, or the save fails:
// never into another folder of that name that someone else made meanwhile.
Status QtHost::defaultTempFolder(QString& folder) {
    if (defaultTemp_.isEmpty()) {
        const Status s = disk::chooseDefaultTempFolder(defaultTemp_);
        folder = defaultTemp_;
        return s;
    }
    folder = defaultTemp_;
    return disk::checkDefaultTempFolder(defaultTemp_);
}

QString QtHost::currentDirectory() {
    return disk::currentDirectory();
}

Status QtHost::setCurrentDirectory(const QString& path) {
    return disk::setCurrentDirectory(path);
}

bool QtHost::nameExists(const QString& path) {
    return disk::nameExists(path);
}

Status QtHost::probeFile(const QString& path) {
    return disk::probeFile(path);
}

Status QtHost::modificationTime(const QString& path, QDateTime& time) {
    return disk::modificationTime(path, time);
}

Status QtHost::readFile(const QString& path, qint64 maxBytes, QByteArray& content) {
    return disk::readFile(path, maxBytes, content);
}

Status QtHost::readLines(const QString& path, qint64 maxLineBytes, const LineTaker& take) {
    return disk::readLines(path, maxLineBytes, take);
}

Status QtHost::writeFile(const QString& path, const QByteArray& content) {
    return disk::writeFile(path, content);
}

Status QtHost::copyFile(const QString& from, const QString& to) {
    return disk::copyFile(from, to);
}

Status QtHost::removeFile(const QString& path) {
    return disk::removeFile(path);
}

Status QtHost::appendFile(const QString& path, const QByteArray& header, const QByteArray& lines) {
    return disk::appendFile(path, header, lines);
}

Status QtHost::readFileInPieces(const QString& path,
                                const std::function<void(QByteArrayView)>& sink) {
    return disk::readFileInPieces(path, sink);
}

Status QtHost::openFileReader(const QString& path, std::unique_ptr<FileReader>& reader) {
    return disk::openFileReader(path, reader);
}

QDateTime QtHost::localTime() {
    return QDateTime::currentDateTime();
}

Status QtHost::startProgram(const QString& commandLine, std::function<void()> whenFailed) {
    return opener::start(commandLine, std::move(whenFailed));
}

void QtHost::endProgram() {
    std::fflush(nullptr);
    if (singleCopy_)
        singleCopy_->release();
    // At once, as the game expects: no window gets a close event on the way out.
    std::_Exit(EXIT_SUCCESS);
}

void QtHost::closeUnattended() {
    unattended_ = true;
    // Innermost first; each one's exec() returns once the code below it runs again.
    for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
        QDialog* dialog = *it;
        if (!dialog)
            continue;
        auto* box = qobject_cast<QMessageBox*>(dialog);
        if (!box) {
            dialog->reject();
            continue;
        }
        // By caption: in Windows' order the answers are not Qt's standard buttons.
        QAbstractButton* retry = Captioned(*box, QStringLiteral("再試行"));
        switch (unattendedAnswers_.next(retry ? MessageButtons::AbortRetryIgnore
                                              : MessageButtons::Ok)) {
        case MessageAnswer::Retry:
            retry->click();
            break;
        case MessageAnswer::Ignore:
            Captioned(*box, QStringLiteral("無視"))->click();
            break;
        default:
            box->button(QMessageBox::Ok)->click();
            break;
        }
    }
}

int QtHost::openModals() const {
    return static_cast<int>(std::count_if(open_.begin(), open_.end(),
                                          [](const QPointer<QDialog>& d) { return !d.isNull(); }));
}

} // namespace sorobina
