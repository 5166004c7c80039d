#pragma once

#include "host/host.h"
#include "model/game_mode.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <cstdint>
#include <vector>

namespace sorobina {

// "Sorobina-history.csv" in the application folder: one line per question asked in a run.
inline constexpr const char* HistoryFileName = "Sorobina-history.csv";
// The first line of a new history file, with its line end.
inline constexpr const char* HistoryHeader =
    "started,mode,level,range,question,sum,product,first,second,tenths,wrong,end\r\n";

// How a question left the screen.
enum class QuestionEnd : std::uint8_t { Right, TimeOver, Abandoned };

// The longest a practice question stays on screen unanswered, in tenths: ten minutes.
inline constexpr std::int32_t PracticeTimeLimit = 6000;

// One question of one run, as a line of the history file.
struct HistoryRow {
    QByteArray started; // the run's start: ISO 8601 local time to the second, with its offset
    GameMode mode = GameMode::Normal;
    // A question of a practice run of the history screen: mode then means nothing, level is 0.
    bool practice = false;
    std::uint8_t level = 0;
    std::uint8_t range = 0;
    std::int32_t question = 0; // from 1
    std::int16_t sum = 0;
    std::int16_t product = 0;
    std::int16_t first = 0; // the smaller of the hidden pair
    std::int16_t second = 0;
    std::int32_t tenths = 0; // from the question shown to its end
    std::int32_t wrong = 0;
    QuestionEnd end = QuestionEnd::Right;

    friend bool operator==(const HistoryRow&, const HistoryRow&) = default;
};

// 「2026-12-20T09:41:07+09:00」: local time to the second with the offset from UTC.
QByteArray HistoryTimeStamp(const QDateTime& time);
inline constexpr qsizetype HistoryStampLength = 25;

// The row's line, ended by CR LF.
QByteArray HistoryLine(const HistoryRow& row);

// Reads a line without its line end, for a reader of many lines: row takes every field but
// started, which stays a view into line, HistoryStampLength bytes long, and restAt tells where
// the fields after the range begin: what comes before them decides the row's start, mode, level
// and range alone. False for the header, a damaged line or a foreign one.
bool ParseHistoryFields(QByteArrayView line, HistoryRow& row, QByteArrayView& started,
                        qsizetype& restAt);
// The fields from the question on, of a row whose start, mode, level and range row holds;
// row is left as it was unless they read.
bool ParseHistoryRest(QByteArrayView rest, HistoryRow& row);

// Where the history file of the application folder lies.
QString HistoryPath(const QString& folder);

// Appends the rows of one run to the history file in the application folder, as whole lines
// in one write.
Status AppendHistory(Host& host, const std::vector<HistoryRow>& rows);

} // namespace sorobina
