#include "screens/records/record_line.h"

#include "model/clock_text.h"
#include "model/game_state.h"

namespace sorobina {

QChar RecordNameChar(std::uint8_t byte) {
    if (byte == 0)
        return QLatin1Char(' ');
    if (byte >= 32 && byte <= 126)
        return QLatin1Char(static_cast<char>(byte));
    // A name byte is a single-byte character of the Japanese code page the records file comes
    // from: 0xA1..0xDF are its half-width katakana, which keep one column. Control codes and
    // lead bytes of double-byte characters have no one-column glyph of their own; "?" keeps the
    // columns of the line in place, and the byte itself stays as it was in the table.
    if (byte >= 0xA1 && byte <= 0xDF)
        return QChar(static_cast<char16_t>(0xFF61 + (byte - 0xA1)));
    return QLatin1Char('?');
}

namespace {

// Nine columns in every mode: seven digits and a two-column counter, or "mm分ss秒t".
QString ResultPiece(GameMode mode, std::int32_t score) {
    switch (mode) {
    case GameMode::Normal:
        return QString::number(score).rightJustified(7, QLatin1Char(' ')) + QStringLiteral("問");
    case GameMode::Survival:
        return QString::number(score).rightJustified(7, QLatin1Char(' ')) + QStringLiteral("点");
    case GameMode::Contest:
        break;
    }
    return QString::number(score / 600).rightJustified(2, QLatin1Char(' ')) + QStringLiteral("分") +
           ZeroPad((score % 600) / 10, 2) + QStringLiteral("秒") + ZeroPad(score, 1);
}

} // namespace

QString RecordLine(GameMode mode, int rank, const RecordEntry& entry) {
    QString name;
    for (const std::uint8_t byte : entry.Name)
        name += RecordNameChar(byte);
    const QString range = entry.RangeIndex < NumberRanges.size()
                              ? QString::fromLatin1(NumberRanges[entry.RangeIndex].Label)
                              : QString();
    return QString::number(rank).rightJustified(2, QLatin1Char(' ')) + QStringLiteral("位 ") +
           name + QLatin1Char(' ') + ResultPiece(mode, entry.Score) + QLatin1Char(' ') + range;
}

} // namespace sorobina
