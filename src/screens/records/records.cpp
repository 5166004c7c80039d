#include "screens/records/records.h"

namespace sorobina {

Records::Records(GameState& state, QWidget* parent) : QDialog(parent), state_(state) {
    setObjectName(QStringLiteral("Records"));
}

void Records::Refres(std::uint8_t, std::uint8_t) {}

} // namespace sorobina
