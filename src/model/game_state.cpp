/*
 * Looks up range labels, keeps names at four characters and fills in the default settings.
 */
#include "model/game_state.h"

namespace sorobina {

QString RangeText(std::uint8_t index) {
    return index < NumberRanges.size() ? QString::fromLatin1(NumberRanges[index].Label).trimmed()
                                       : QString();
}

void FixedName::assign(const QString& text) {
    // Cut first, then padded: "ABCDE" becomes "ABCD", and "AB" gets two spaces.
    text_ = text.left(4).leftJustified(4, QLatin1Char(' '));
}

void SetDefaultSettings(Settings& settings, const QString& applicationFolder) {
    settings.RangeIndex = 1;
    settings.NormalLevel = 1;
    settings.SurvivalLevel = 2;
    settings.ContestLevel = 1;
    settings.TempFolder = applicationFolder;
}

} // namespace sorobina
