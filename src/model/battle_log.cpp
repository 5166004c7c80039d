/*
 * Collects the questions of a quiz run as history rows and appends them to the history when the
 * run is over. Start fills a template row, Ask copies it for the question on screen, Tick and
 * Wrong count on that copy, and Right or Finish moves it to the list. Counts that arrive while no
 * question is open are dropped.
 */
#include "model/battle_log.h"

#include "model/game_state.h"

#include <algorithm>
#include <array>
#include <utility>

namespace sorobina {

void BattleLog::Start(QByteArray started, GameMode mode, std::uint8_t level, std::uint8_t range) {
    run_ = HistoryRow{};
    run_.started = std::move(started);
    run_.mode = mode;
    run_.level = level;
    run_.range = range;
    asking_ = false;
    rows_.clear();
}

void BattleLog::StartPractice(QByteArray started, std::uint8_t range) {
    Start(std::move(started), GameMode::Normal, 0, range);
    // Must follow Start, which resets the whole template and this flag with it.
    run_.practice = true;
}

void BattleLog::Ask(std::int16_t first, std::int16_t second) {
    // The copy also resets the tenths and wrong answers. A question still open is overwritten
    // without leaving a row, so Right has to come before the next Ask.
    question_ = run_;
    question_.question = static_cast<std::int32_t>(rows_.size()) + 1;
    // Stored smaller number first, so 7 and -2 become -2 and 7.
    question_.first = std::min(first, second);
    question_.second = std::max(first, second);
    question_.sum = static_cast<std::int16_t>(first + second);
    question_.product = static_cast<std::int16_t>(first * second);
    asking_ = true;
}

void BattleLog::Tick() {
    if (asking_)
        ++question_.tenths;
}

void BattleLog::Wrong() {
    if (asking_)
        ++question_.wrong;
}

void BattleLog::Right() {
    if (!asking_)
        return;
    question_.end = QuestionEnd::Right;
    rows_.push_back(question_);
    // Only the flag falls; question_ keeps its values, so tenths() still gives this question's
    // time until the next Ask.
    asking_ = false;
}

std::vector<HistoryRow> BattleLog::Finish(QuestionEnd end) {
    if (asking_) {
        question_.end = end;
        rows_.push_back(question_);
        asking_ = false;
    }
    return std::exchange(rows_, {});
}

void RecordRun(Host& host, const std::vector<HistoryRow>& rows, QStringList& failures) {
    if (rows.empty())
        return;
    const Status s = AppendHistory(host, rows);
    if (s.ok())
        return;
    static constexpr std::array<const char16_t*, 3> modes = {u"ノーマル", u"サバイバル",
                                                             u"コンテスト"};
    static constexpr std::array<const char16_t*, 3> units = {u"分", u"秒", u"問"};
    const HistoryRow& run = rows.front();
    // The mode's value indexes both arrays, so their order must follow the enumerators.
    const auto mode = static_cast<std::size_t>(run.mode);
    const QString list =
        run.practice ? QStringLiteral("練習 範囲 ") + RangeText(run.range) + QLatin1Char(' ')
                     : QString::fromUtf16(modes[mode]) + QLatin1Char(' ') +
                           QString::number(LevelFigure(run.mode, run.level)) +
                           QString::fromUtf16(units[mode]);
    // Rows that reached the file are never called unwritten: only whether they are safe on disk
    // is in doubt.
    const QString outcome = s.unconfirmed()
                                ? QStringLiteral("書き込みましたが、確認できませんでした")
                                : QStringLiteral("書けませんでした");
    // The error text goes in with the last arg call, so a percent sign in it is not taken for a
    // place marker.
    failures << QStringLiteral("%1 に始めた%2の %3 問を %4 に%5: %6")
                    .arg(QString::fromLatin1(run.started), list)
                    .arg(rows.size())
                    .arg(QLatin1String(HistoryFileName), outcome, s.error());
}

} // namespace sorobina
