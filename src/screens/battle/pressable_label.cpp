/*
 * Gives a LabelButton the press behaviour of a button by overriding its event handlers. A left
 * press sets a flag that the matching release checks and clears; keys emit activated() directly,
 * and focus changes alter the border width.
 */
#include "screens/battle/pressable_label.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace sorobina {

PressableLabel::PressableLabel(QWidget* parent) : LabelButton(parent) {}

void PressableLabel::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter &&
        event->key() != Qt::Key_Space) {
        // The base handler leaves an unused key to the parent widget.
        LabelButton::keyPressEvent(event);
        return;
    }
    if (!event->isAutoRepeat())
        emit activated();
}

void PressableLabel::focusInEvent(QFocusEvent* event) {
    setLineWidth(2);
    LabelButton::focusInEvent(event);
}

void PressableLabel::focusOutEvent(QFocusEvent* event) {
    setLineWidth(1);
    LabelButton::focusOutEvent(event);
}

void PressableLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
}

void PressableLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // A press elsewhere, or a release after dragging off the label, does not count.
    const bool click = pressed_ && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click)
        emit activated();
}

} // namespace sorobina
