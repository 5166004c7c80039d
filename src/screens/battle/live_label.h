#pragma once

#include <QLabel>
#include <QString>

namespace sorobina {

// A label of the quiz screen that a screen reader reads as what it is followed by the text it
// shows ("問題 たして 7 かけて 12"), told of each new text as it comes. A caret drawn at the
// end of the text is not read. A label set up as a time bar, whose width shows the time left,
// reads as a progress bar of that share of its full width while it shows no text.
class LiveLabel : public QLabel {
    Q_OBJECT
public:
    LiveLabel(QWidget* parent, QString what, QString caret = QString());

    void setBarWidth(int fullWidth) { barWidth_ = fullWidth; }

    const QString& what() const { return what_; }
    // What is read of the text: the text without the caret.
    QString liveText() const;
    // Whether it reads as a bar now, and the share of the bar that is left, in percent.
    bool isBar() const { return barWidth_ > 0 && text().isEmpty(); }
    int barPercent() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString what_;
    QString caret_;
    int barWidth_ = 0;
};

} // namespace sorobina
