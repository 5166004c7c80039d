#pragma once

#include "screens/battle/label_button.h"

namespace sorobina {

// A label used as a button that presses as a button does: a left click (pressed and released
// over it), and Return, Enter or Space while it has the focus, emit activated(). Its border
// thickens while it has the focus, as the focus shows on a button.
class PressableLabel : public LabelButton {
    Q_OBJECT
public:
    explicit PressableLabel(QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

} // namespace sorobina
