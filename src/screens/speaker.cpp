#include "screens/speaker.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace sorobina {

namespace {

// The two parts carry no state of their own: the role is the whole of their use.
class SpeakerPart : public QWidget {
    Q_OBJECT
public:
    SpeakerPart(QWidget* parent, QAccessible::Role role) : QWidget(parent), role_(role) {
        setGeometry(0, 0, 0, 0);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    QAccessible::Role role() const { return role_; }

private:
    QAccessible::Role role_;
};

QAccessibleInterface* SpeakerPartInterface(const QString&, QObject* object) {
    if (auto* part = qobject_cast<SpeakerPart*>(object))
        return new QAccessibleWidget(part, part->role());
    return nullptr;
}

} // namespace

Speaker::Speaker(QWidget& window) {
    static const bool installed = [] {
        QAccessible::installFactory(SpeakerPartInterface);
        return true;
    }();
    Q_UNUSED(installed);
    statusBar_ = new SpeakerPart(&window, QAccessible::StatusBar);
    statusBar_->setObjectName(QStringLiteral("SpeakerBar"));
    statusBar_->setAccessibleName(QStringLiteral("お知らせ"));
    notification_ = new SpeakerPart(statusBar_, QAccessible::Notification);
    notification_->setObjectName(QStringLiteral("SpeakerNote"));
    // Hidden for good: shown with its window, it would be spoken again, with its last line, each
    // time the window is shown. Told as shown anew, a hidden one is spoken all the same.
    notification_->hide();
}

void Speaker::say(const QString& text) {
    if (text.isEmpty())
        return;
    if (pending_.isEmpty())
        QMetaObject::invokeMethod(this, &Speaker::flush, Qt::QueuedConnection);
    pending_ << text;
}

void Speaker::flush() {
    if (pending_.isEmpty())
        return;
    notification_->setAccessibleName(pending_.join(QLatin1Char(' ')));
    pending_.clear();
    QAccessibleEvent shown(notification_, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

} // namespace sorobina

#include "speaker.moc"
