#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

namespace sorobina {

// Says short texts to a screen reader while the focus stays where it is, and shows nothing: a
// notification inside a status bar of the window, both of no size, which is told to the
// screen reader as shown anew each time it has a new line. Orca speaks such a notification
// every time, without naming its role, and does not speak the progress bars of a status bar.
// What is said while one event is handled is spoken as one line once the event is done, so
// that its parts come in order and none cuts another short; the line goes out at once before
// a modal box or screen opens (flush()).
//
//     Speaker speaker(window);
//     speaker.say(QStringLiteral("正解！"));
//     speaker.say(QStringLiteral("たして 3 かけて 2")); // spoken: "正解！ たして 3 かけて 2"
class Speaker : public QObject {
    Q_OBJECT
public:
    explicit Speaker(QWidget& window);

    // Adds text to the line to be spoken next; an empty text adds nothing.
    void say(const QString& text);
    // Speaks the line said so far now, if there is one.
    void flush();

    // The status bar that holds the notification, and the notification, whose accessible
    // name is the line last spoken.
    QWidget& statusBar() const { return *statusBar_; }
    QWidget& notification() const { return *notification_; }

private:
    QWidget* statusBar_;
    QWidget* notification_;
    QStringList pending_;
};

} // namespace sorobina
