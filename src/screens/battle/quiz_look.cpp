#include "screens/battle/quiz_look.h"

namespace sorobina {

LiveLabel* MakeLiveLabel(QWidget* parent, const char* name, const char16_t* what, QRect geometry,
                         qreal points, Qt::Alignment alignment, const QColor& back,
                         const QString& caret) {
    return Style(new LiveLabel(parent, QString::fromUtf16(what), caret), name, geometry, points,
                 alignment, back);
}

void SetBorder(QLabel& label) {
    label.setFrameShape(QFrame::Box);
    label.setLineWidth(1);
    label.setIndent(0);
}

} // namespace sorobina
