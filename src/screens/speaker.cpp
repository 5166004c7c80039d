#include "screens/speaker.h"

#include "screens/accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QRegularExpression>
#include <QWidget>
#include <utility>

namespace sorobina {

namespace {

// The two parts carry no state of their own: the role is the whole of their use.
class SpeakerPart : public QWidget {
    Q_OBJECT
public:
    SpeakerPart(QWidget* parent, QAccessible::Role role) : QWidget(parent), role_(role) {}

    QAccessible::Role role() const { return role_; }

private:
    QAccessible::Role role_;
};

class SpeakerPartAccessible : public QAccessibleWidget {
public:
    explicit SpeakerPartAccessible(SpeakerPart* part) : QAccessibleWidget(part, part->role()) {}
};

} // namespace

Speaker::Speaker(QWidget& window) : window_(window), holder_(std::make_unique<QWidget>()) {
    UseAccessibleInterface<SpeakerPart, SpeakerPartAccessible>();
    // The parts live in a window of their own that is never shown. In the window that speaks,
    // Orca would speak that window's and the status bar's names before each line of a dialog,
    // and the notification would be spoken again, with its last line, whenever that window is
    // shown. Told as shown anew, a notification that is not shown is spoken all the same.
    holder_->setObjectName(QStringLiteral("Speaker"));
    auto* statusBar = new SpeakerPart(holder_.get(), QAccessible::StatusBar);
    statusBar->setObjectName(QStringLiteral("SpeakerBar"));
    notification_ = new SpeakerPart(statusBar, QAccessible::Notification);
    notification_->setObjectName(QStringLiteral("SpeakerNote"));
    window.installEventFilter(this);
}

Speaker::~Speaker() = default;

void Speaker::say(const QString& text) {
    if (text.isEmpty())
        return;
    if (pending_.isEmpty())
        QMetaObject::invokeMethod(this, &Speaker::flush, Qt::QueuedConnection);
    pending_ << text;
}

QString Speaker::Spoken(const QString& text) {
    static const QRegularExpression range(QStringLiteral("(\\d)(?:\\.\\.\\.|…)(?=-?\\d)"));
    static const QRegularExpression ellipsis(QStringLiteral("\\s*(?:\\.\\.\\.|…)"));
    QString spoken = text;
    spoken.replace(range, QStringLiteral("\\1から"));
    spoken.replace(ellipsis, QString());
    return spoken;
}

void Speaker::flush() {
    if (pending_.isEmpty())
        return;
    notification_->setAccessibleName(Spoken(pending_.join(QLatin1Char(' '))));
    pending_.clear();
    QAccessibleEvent shown(notification_, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

void Speaker::sayWhenActive(const QString& text) {
    if (window_.isActiveWindow())
        say(text);
    else if (!text.isEmpty())
        whenActive_ << text;
}

bool Speaker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::WindowActivate) {
        for (const QString& text : std::exchange(whenActive_, {}))
            say(text);
    }
    // What a window that closes before it is active meant to say as it opened is not said.
    if (watched == &window_ && event->type() == QEvent::Hide)
        whenActive_.clear();
    return QObject::eventFilter(watched, event);
}

} // namespace sorobina

#include "speaker.moc"
