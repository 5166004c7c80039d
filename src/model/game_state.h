#pragma once

#include "model/game_mode.h"
#include "model/record_table.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace sorobina {

// The count-down runs Three -> Two -> One, then Running; Idle between runs.
enum class BattlePhase : std::int16_t { Running = 0, One = 1, Two = 2, Three = 3, Idle = 9 };

struct NumberRange {
    std::int16_t Low;
    std::int16_t High;
    const char* Label;
};

// The ranges the hidden numbers are drawn from, by RangeIndex.
inline constexpr std::array<NumberRange, 7> NumberRanges = {{
    {1, 5, "  1...5"},
    {1, 9, "  1...9"},
    {0, 10, "  0...10"},
    {0, 20, "  0...20"},
    {-5, 5, " -5...5"},
    {-10, 10, "-10...10"},
    {-20, 20, "-20...20"},
}};

// The label of the range of index without its leading spaces: 「1...9」, 「-20...20」; empty
// for an index outside the table.
QString RangeText(std::uint8_t index);

struct Settings {
    std::int16_t NormalLevel = 0;
    std::int16_t SurvivalLevel = 0;
    std::int16_t ContestLevel = 0;
    std::uint8_t RangeIndex = 0;
    QString TempFolder;
};

struct BattleState {
    BattlePhase Phase = BattlePhase::Running;
    GameMode Mode = GameMode::Normal;
    std::uint8_t Level = 0;
    std::int16_t Limit = 0;
    std::int32_t Clock = 0;
    std::int32_t Score = 0;
    std::int16_t Low = 0;
    std::int16_t High = 0;
    std::int16_t First = 0;
    std::int16_t Second = 0;
    std::int16_t PrevFirst = 0;
    std::int16_t PrevSecond = 0;
    QString Input;
};

// A text of exactly four characters: shorter ones are padded with spaces, longer ones cut.
class FixedName {
public:
    FixedName() : text_(4, QChar(0)) {}
    void assign(const QString& text);
    const QString& text() const { return text_; }

private:
    QString text_;
};

// The list the records viewer shows: it outlives the viewer's window.
struct RecordsChoice {
    std::uint8_t UK = 0; // mode
    std::uint8_t UL = 0; // level
};

// The whole state of the game, one instance for the program's life. Before start-up every
// number is 0 and every text empty; the load step of the title screen sets the defaults.
struct GameState {
    Settings settings;
    BattleState battle;
    RecordTable records;
    FixedName NewName;
    RecordsChoice viewer;
    // Runs that could not be added to the history file, said once on the history screen.
    QStringList historyFailures;
};

// The defaults that start-up sets before the settings file is read.
void SetDefaultSettings(Settings& settings, const QString& applicationFolder);

} // namespace sorobina
