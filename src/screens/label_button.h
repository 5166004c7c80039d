#pragma once

#include <QLabel>

namespace sorobina {

// A label used as a button: a screen reader reads it as a button named by its caption. A left
// click on it (pressed and released over it), Return, Enter or Space while it has the focus,
// and the screen reader's press action report activated(); other mouse buttons do nothing.
// While it has the focus its border thickens and it shows the focus ring of the buttons.
class LabelButton : public QLabel {
    Q_OBJECT
public:
    explicit LabelButton(QWidget* parent);

signals:
    void activated();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool pressed_ = false;
};

} // namespace sorobina
