#pragma once

#include <QDialog>

#include <cstdint>

namespace sorobina {

class FixedName;

// The name-entry screen for a new record. Created when first needed and then only hidden, so
// it keeps the last name; Exxt stores the name into the given FixedName and hides the screen
// with the result Accepted, the close box rejects it.
class NewRec : public QDialog {
    Q_OBJECT
public:
    NewRec(FixedName& newName, QWidget* parent);

    // Moves the cursor to cell Cpp (clamped to 0..3).
    void Cur(std::int16_t Cpp);

private:
    FixedName& newName_;
};

} // namespace sorobina
