/*
 * Adds button behaviour to an existing LabelButton from outside, through an event filter that
 * watches its key, focus and mouse events. The filter keeps one flag between a left press and its
 * release, and reports a completed press by emitting the button's own activated().
 */
#include "screens/battle/label_press.h"

#include "screens/battle/label_button.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace sorobina {

namespace {

class Presses : public QObject {
public:
    // Being a child of the button, the filter is deleted with it, so the reference stays valid
    // while events arrive.
    explicit Presses(LabelButton& button) : QObject(&button), button_(button) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter &&
                key->key() != Qt::Key_Space)
                return false;
            // A held key activates once; its repeats are still consumed.
            if (!key->isAutoRepeat())
                emit button_.activated();
            return true;
        }
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            button_.setLineWidth(event->type() == QEvent::FocusIn ? 2 : 1);
            // The label must see focus changes too, so these events are passed on.
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton)
                return true;
            if (event->type() == QEvent::MouseButtonPress) {
                pressed_ = true;
                return true;
            }
            const bool click = pressed_ && button_.rect().contains(mouse->position().toPoint());
            // Cleared even when the release is outside the label, so that press cannot complete a
            // later click.
            pressed_ = false;
            if (click)
                emit button_.activated();
            return true;
        }
        default:
            return false;
        }
    }

private:
    LabelButton& button_;
    bool pressed_ = false;
};

} // namespace

void MakePressable(LabelButton& button) {
    button.installEventFilter(new Presses(button));
}

} // namespace sorobina
