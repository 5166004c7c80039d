#pragma once

#include <QWidget>
#include <cstdint>

namespace sorobina {

// The quiz screen's key strip: a plain coloured area that holds the keyboard focus and reports
// each typed key by its code. It takes no input-method composition, so keys arrive as typed.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent);

    // Whether Tab and Shift+Tab move the focus on instead of being reported as typed keys.
    void setTabMovesFocus(bool moves) { tabMovesFocus_ = moves; }

signals:
    void keyPressed(std::int16_t code);

protected:
    bool event(QEvent* event) override;

private:
    bool tabMovesFocus_ = false;
};

} // namespace sorobina
