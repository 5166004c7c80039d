#pragma once

#include "screens/speaker.h"

#include <QDialog>
#include <array>
#include <cstdint>

class QLabel;
class QPushButton;

namespace sorobina {

class FixedName;

// The name-entry screen for a new record. Created when first needed and then only hidden, so
// it keeps the last name; Exxt stores the name into the given FixedName and hides the screen
// with the result Accepted, the close box rejects it. Only the mouse enters a name, or the
// keys that press the focused button. A screen reader is told the name and the cursor's cell
// when the screen opens, and each key's cell and the name so far as the key is pressed.
class NewRec : public QDialog {
    Q_OBJECT
public:
    NewRec(FixedName& newName, QWidget* parent);

    // Moves the cursor to cell Cpp (clamped to 0..3).
    void Cur(std::int16_t Cpp);

    // Key i of the on-screen keyboard, 0..69; other indices do nothing.
    void InpClick(int index);
    // Cell i of the name, 0..3.
    void NamClick(int index);
    void ExxtClick();

    // The colour of the cells away from the cursor.
    static QColor ButtonFace();

    QLabel* Label1;
    QLabel* Label2;
    std::array<QLabel*, 4> Nam{};
    QPushButton* Exxt;
    std::array<QPushButton*, 70> Inp{};

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowInCell(int cell, const QString& text);
    // The four cells' texts, the first one first.
    QString Cells() const;
    // What a screen reader is told of the name and the cursor: 「名前 AbAA カーソル 3文字目」.
    QString NameAndCursor() const;

    FixedName& newName_;
    std::int16_t cursor_ = 0;
    Speaker speaker_;
};

} // namespace sorobina
