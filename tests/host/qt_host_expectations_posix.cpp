#include "qt_host_expectations.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <algorithm>

namespace sorobina::testing {

QStringList AbortRetryIgnoreOrder() {
    // The desktop's convention, as a plain button box of the same three buttons lays it out.
    QDialogButtonBox box(QDialogButtonBox::Abort | QDialogButtonBox::Retry |
                         QDialogButtonBox::Ignore);
    box.adjustSize();
    QList<QAbstractButton*> buttons = box.buttons();
    std::sort(buttons.begin(), buttons.end(),
              [](QAbstractButton* a, QAbstractButton* b) { return a->x() < b->x(); });
    QStringList captions;
    for (QAbstractButton* button : buttons) {
        switch (box.standardButton(button)) {
        case QDialogButtonBox::Abort:
            captions << QStringLiteral("中止");
            break;
        case QDialogButtonBox::Retry:
            captions << QStringLiteral("再試行");
            break;
        default:
            captions << QStringLiteral("無視");
            break;
        }
    }
    return captions;
}

int TitleBarWidth(const QString&) {
    // A desktop's title bar needs about this much at 96 dpi for "Sorobina" in its bold title
    // font beside the icon and three buttons.
    return 220;
}

} // namespace sorobina::testing
