/*
 * Catches key presses before Qt's own handling and passes them on as codes through keyPressed. For
 * screen readers, the reading set by the owner is offered as the strip's description.
 */
#include "screens/battle/picture_box.h"

#include "screens/accessible.h"
#include "screens/battle/input.h"
#include "screens/speaker.h"

#include <QAccessibleWidget>
#include <QKeyEvent>

namespace sorobina {

namespace {

class PictureBoxAccessible : public QAccessibleWidget {
public:
    explicit PictureBoxAccessible(PictureBox* box) : QAccessibleWidget(box) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Description)
            return Speaker::Spoken(static_cast<PictureBox*>(widget())->reading());
        return QAccessibleWidget::text(t);
    }
};

} // namespace

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    UseAccessibleInterface<PictureBox, PictureBoxAccessible>();
    setFocusPolicy(Qt::StrongFocus);
    // Composition would hold typed characters back until they are committed.
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

bool PictureBox::event(QEvent* event) {
    // Every key, Tab included, is a typed character here rather than focus navigation, unless
    // Tab is let through to move the focus.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Shift stays allowed, as it makes the backward Tab; with Ctrl or Alt held, Tab is treated
        // like other keys.
        if (tabMovesFocus_ && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return QWidget::event(event);
        // Keys without text, such as Shift alone, report nothing.
        if (const auto code = KeyCode(key->key(), key->text()))
            emit keyPressed(*code);
        // Consumed even when no code was sent, so the key goes no further to the parent or to
        // focus navigation.
        return true;
    }
    return QWidget::event(event);
}

} // namespace sorobina
