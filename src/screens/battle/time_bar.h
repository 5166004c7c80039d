#pragma once

#include <QLabel>
#include <cstdint>

namespace sorobina {

// The full width of the time bar, in twips.
inline constexpr int TimeBarFullTwips = 6135;

// The bar's width with clock tenths of limit left: the share in double precision, handed on
// as a single-precision width in twips.
float TimeBarTwips(std::int32_t clock, std::int16_t limit);

// A width in twips as whole pixels, to the nearest one.
int TimeBarPixels(float twips);

// The frame around the time bar, which holds it. A screen reader takes it for a status bar,
// so that the bar inside tells the time left when it is read but is not spoken at each change,
// between the questions.
class TimeFrame : public QLabel {
    Q_OBJECT
public:
    explicit TimeFrame(QWidget* parent);
};

} // namespace sorobina
