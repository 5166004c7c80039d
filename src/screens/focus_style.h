#pragma once

#include <QList>
#include <QPalette>
#include <QProxyStyle>

class QPainter;
class QRect;

namespace sorobina {

// The game's look: Fusion, with a focus ring that shows plainly on every button, the coloured
// ones included, however the focus came there: a black line two pixels wide just inside the
// button's edge (around the text of a check box or an option button). A control without the
// focus looks exactly as in Fusion. The buttons of boxes carry their text alone, on every
// desktop: some themes would give OK a check mark.
class FocusStyle : public QProxyStyle {
    Q_OBJECT
public:
    FocusStyle();

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;

private:
    // One palette for each set of colours the buttons were drawn in.
    const QPalette& SharedPalette(const QPalette& palette) const;

    mutable QList<QPalette> palettes_;
};

// Draws the focus ring just inside rect, as a button that has the focus shows it.
void PaintFocusRing(QPainter& painter, const QRect& rect);

} // namespace sorobina
