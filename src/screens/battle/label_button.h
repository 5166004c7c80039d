#pragma once

#include <QLabel>

namespace sorobina {

// A label used as a button: a screen reader reads it as a button named by its caption, and its
// press action reports activated(), as a click would.
class LabelButton : public QLabel {
    Q_OBJECT
public:
    explicit LabelButton(QWidget* parent);

signals:
    void activated();
};

} // namespace sorobina
