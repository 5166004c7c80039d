/*
 * Maps a key to one code, testing the named keys before falling back to its text.
 */
#include "screens/battle/input.h"

#include <QtCore/qnamespace.h>

namespace sorobina {

std::optional<std::int16_t> KeyCode(int key, const QString& text) {
    switch (key) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    default:
        break;
    }
    if (text.isEmpty())
        return std::nullopt;
    if (text.size() == 1 && text.at(0).unicode() < 128)
        return static_cast<std::int16_t>(text.at(0).unicode());
    // Longer or non-ASCII text still counts as a key press.
    return -1;
}

} // namespace sorobina
