/*
 * Turns mouse, keyboard and screen reader input on a label into the one signal activated(). A
 * click takes two events, with pressed_ carrying the state from press to release; a key press acts
 * at once. Focus changes alter the frame width, and painting adds the ring.
 */
#include "screens/label_button.h"

#include "screens/accessible.h"
#include "screens/focus_style.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace sorobina {

namespace {

class LabelButtonAccessible : public QAccessibleWidget {
public:
    explicit LabelButtonAccessible(LabelButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    QStringList actionNames() const override { return {pressAction()}; }

    // Emits directly, without the focus that the key path asks for; the cast holds because the
    // constructor takes only a LabelButton.
    void doAction(const QString& actionName) override {
        if (actionName == pressAction())
            emit static_cast<LabelButton*>(widget())->activated();
    }
};

} // namespace

LabelButton::LabelButton(QWidget* parent) : QLabel(parent) {
    UseAccessibleInterface<LabelButton, LabelButtonAccessible>();
}

void LabelButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
}

void LabelButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // Releasing outside cancels. After a double click pressed_ is still false here, so its second
    // release reports nothing.
    const bool click = pressed_ && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click)
        emit activated();
}

// The second press of a double click is no new press.
void LabelButton::mouseDoubleClickEvent(QMouseEvent*) {}

void LabelButton::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (!hasFocus() || (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space)) {
        QLabel::keyPressEvent(event);
        return;
    }
    // A held key reports once; its repeats are swallowed.
    if (!event->isAutoRepeat())
        emit activated();
}

void LabelButton::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (hasFocus()) {
        QPainter painter(this);
        PaintFocusRing(painter, rect());
    }
}

void LabelButton::focusInEvent(QFocusEvent* event) {
    setLineWidth(2);
    QLabel::focusInEvent(event);
}

void LabelButton::focusOutEvent(QFocusEvent* event) {
    // Back to 1 whatever the width was before, the same width NewRec gives its cells.
    setLineWidth(1);
    QLabel::focusOutEvent(event);
}

} // namespace sorobina
