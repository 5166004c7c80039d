#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QWidget;

namespace sorobina {

// Says short texts to a screen reader while the focus stays where it is, and shows nothing: a
// notification inside a status bar, in a window of its own that is never shown, which is told
// to the screen reader as shown anew each time it has a new line. Orca speaks such a
// notification every time, without naming its role or its surroundings.
// What is said while one event is handled is spoken as one line once the event is done, so
// that its parts come in order and none cuts another short; flush() speaks it at once, before
// a modal box or screen opens. A line is spoken as words: an ellipsis, which a screen reader
// reads out as dots, is left out, and one between two numbers (a range) is said 「から」.
//
//     Speaker speaker(window);
//     speaker.say(QStringLiteral("正解！"));
//     speaker.say(QStringLiteral("たして 3 かけて 2")); // spoken: "正解！ たして 3 かけて 2"
class Speaker : public QObject {
    Q_OBJECT
public:
    explicit Speaker(QWidget& window);
    ~Speaker() override;

    // Adds text to the line to be spoken next; an empty text adds nothing.
    void say(const QString& text);
    // text as it is spoken: 「間違い...」 as 「間違い」, 「範囲 -5...5」 as 「範囲 -5から5」.
    static QString Spoken(const QString& text);
    // Speaks the line said so far now, if there is one.
    void flush();
    // Says text once the window is the active one: at once if it is, otherwise as it becomes
    // active, after the screen reader has been told of the window and its focus, which would
    // cut short a line said before. For what a window says as it opens.
    void sayWhenActive(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    std::unique_ptr<QWidget> holder_;
    QWidget* notification_;
    QStringList pending_;
    QStringList whenActive_;
};

} // namespace sorobina
