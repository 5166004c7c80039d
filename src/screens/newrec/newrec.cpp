#include "screens/newrec/newrec.h"

namespace sorobina {

NewRec::NewRec(FixedName& newName, QWidget* parent) : QDialog(parent), newName_(newName) {
    setObjectName(QStringLiteral("NewRec"));
}

void NewRec::Cur(std::int16_t) {}

} // namespace sorobina
