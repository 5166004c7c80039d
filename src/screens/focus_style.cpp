#include "screens/focus_style.h"

#include <QAbstractButton>
#include <QColor>
#include <QPainter>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>

namespace sorobina {

namespace {

// Inside the bevel that Fusion draws around a button.
constexpr int RingInset = 3;
constexpr int RingWidth = 2;

// A black line RingWidth wide along the inside of outer, of whole pixels at any scale.
void PaintRing(QPainter& painter, const QRect& outer) {
    const QColor black(Qt::black);
    const int w = RingWidth;
    painter.fillRect(QRect(outer.left(), outer.top(), outer.width(), w), black);
    painter.fillRect(QRect(outer.left(), outer.bottom() - w + 1, outer.width(), w), black);
    painter.fillRect(QRect(outer.left(), outer.top() + w, w, outer.height() - 2 * w), black);
    painter.fillRect(QRect(outer.right() - w + 1, outer.top() + w, w, outer.height() - 2 * w),
                     black);
}

} // namespace

FocusStyle::FocusStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void FocusStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element == CE_PushButton && (option->state & State_HasFocus))
        PaintFocusRing(*painter, option->rect);
}

void FocusStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
    // Fusion shows the focus of a check box or an option button only once a key has moved it,
    // and then faintly; a push button's ring is drawn with the button.
    if (element == PE_FrameFocusRect && qobject_cast<const QAbstractButton*>(widget)) {
        if (!qobject_cast<const QPushButton*>(widget))
            PaintRing(*painter, widget->rect());
        return;
    }
    // Fusion keeps the bevel it drew under a key that holds the palette's identity, and every
    // widget under a window with colours of its own has a palette of its own: buttons of one
    // size and colours share one picture, and one drawing, once their palettes are one.
    if (element == PE_PanelButtonCommand) {
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            QStyleOptionButton shared(*button);
            shared.palette = SharedPalette(button->palette);
            QProxyStyle::drawPrimitive(element, &shared, painter, widget);
            return;
        }
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

int FocusStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* returnData) const {
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

const QPalette& FocusStyle::SharedPalette(const QPalette& palette) const {
    for (const QPalette& known : palettes_) {
        if (known == palette && known.currentColorGroup() == palette.currentColorGroup())
            return known;
    }
    palettes_.append(palette);
    return palettes_.constLast();
}

void PaintFocusRing(QPainter& painter, const QRect& rect) {
    PaintRing(painter, rect.adjusted(RingInset, RingInset, -RingInset, -RingInset));
}

} // namespace sorobina
