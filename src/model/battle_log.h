#pragma once

#include "model/history_file.h"

#include <QStringList>
#include <vector>

namespace sorobina {

// The questions of the run in progress, kept as the history file's rows: the quiz screen
// reports what happens, and the run's end hands the rows to AppendHistory.
class BattleLog {
public:
    // A new run; started as HistoryTimeStamp gives it.
    void Start(QByteArray started, GameMode mode, std::uint8_t level, std::uint8_t range);
    // A new practice run on range.
    void StartPractice(QByteArray started, std::uint8_t range);
    // A new question on screen.
    void Ask(std::int16_t first, std::int16_t second);
    // One tenth of the clock, spent on the question on screen.
    void Tick();
    void Wrong();
    void Right();
    // The rows of the run, the question still on screen ended as end; the log is empty after.
    std::vector<HistoryRow> Finish(QuestionEnd end);

    // The tenths that the question on screen has taken so far.
    std::int32_t tenths() const { return question_.tenths; }
    // The rows of the questions that have ended.
    const std::vector<HistoryRow>& rows() const { return rows_; }

private:
    HistoryRow run_;
    HistoryRow question_;
    bool asking_ = false;
    std::vector<HistoryRow> rows_;
};

// Appends the run's rows to the history; a failure is added to failures as a text that says
// which run could not be written, or was written but not confirmed on disk, and why. A run
// without questions writes nothing.
void RecordRun(Host& host, const std::vector<HistoryRow>& rows, QStringList& failures);

} // namespace sorobina
