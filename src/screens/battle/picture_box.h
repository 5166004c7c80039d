#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <utility>

namespace sorobina {

// The quiz screen's key strip: a plain coloured area that holds the keyboard focus and reports
// each typed key by its code. It takes no input-method composition, so keys arrive as typed.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent);

    // Whether Tab and Shift+Tab move the focus on instead of being reported as typed keys.
    void setTabMovesFocus(bool moves) { tabMovesFocus_ = moves; }

    // What a screen reader reads after the strip's name when it reads the strip (on focus,
    // and at its where-am-I command): asked afresh each time, so it follows the screen without
    // being told of each change. It is read as words, as the speaker says its lines.
    void setReading(std::function<QString()> reading) { reading_ = std::move(reading); }
    QString reading() const { return reading_ ? reading_() : QString(); }

signals:
    void keyPressed(std::int16_t code);

protected:
    bool event(QEvent* event) override;

private:
    bool tabMovesFocus_ = false;
    std::function<QString()> reading_;
};

} // namespace sorobina
