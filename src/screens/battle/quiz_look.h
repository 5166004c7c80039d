#pragma once

#include "screens/battle/live_label.h"
#include "screens/look.h"

#include <QColor>
#include <QLabel>
#include <QRect>
#include <QString>

namespace sorobina {

// A label of a quiz-like screen: its name, place, font size, alignment and back colour.
template <typename Label>
Label* Style(Label* label, const char* name, QRect geometry, qreal points, Qt::Alignment alignment,
             const QColor& back) {
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setFont(ScreenFont(PGothic, points));
    label->setAlignment(alignment);
    SetBackColor(*label, back);
    return label;
}

// A label that a screen reader reads as what it is and the text it shows.
LiveLabel* MakeLiveLabel(QWidget* parent, const char* name, const char16_t* what, QRect geometry,
                         qreal points, Qt::Alignment alignment, const QColor& back,
                         const QString& caret = QString());

// A single border; the text starts right inside it, as in a label without one.
void SetBorder(QLabel& label);

} // namespace sorobina
