#include "model/history_file.h"

#include "model/game_state.h"
#include "model/paths.h"

#include <QString>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace sorobina {

namespace {

// The game's modes by GameMode, then the practice run.
constexpr std::array<std::string_view, 4> ModeWords = {"normal", "survival", "contest", "practice"};
constexpr std::size_t PracticeWord = 3;
constexpr std::array<std::string_view, 3> EndWords = {"right", "timeover", "abandoned"};

// The longest a question of a mode and level can stay on screen: the whole run in Normal,
// the question's own time in Survival, the hour of a Contest run.
std::int32_t LongestTenths(std::size_t mode, std::int32_t level) {
    if (mode == PracticeWord)
        return PracticeTimeLimit;
    switch (static_cast<GameMode>(mode)) {
    case GameMode::Normal:
        return level * 600;
    case GameMode::Survival:
        return level * 100;
    case GameMode::Contest:
        break;
    }
    return 36000;
}
constexpr qsizetype StampLength = 25;

// The reader below goes through a line once, field by field; at points past the last field
// read.
template <std::size_t N>
std::optional<std::size_t> Word(const std::array<std::string_view, N>& words,
                                std::string_view field) {
    for (std::size_t i = 0; i < N; ++i)
        if (field == words[i])
            return i;
    return std::nullopt;
}

// The text up to the next comma, which is passed over; the rest of the line for the last.
std::string_view Field(const char*& at, const char* end, bool last) {
    const char* comma =
        last ? nullptr : static_cast<const char*>(std::memchr(at, ',', std::size_t(end - at)));
    const char* stop = comma ? comma : end;
    const std::string_view field(at, std::size_t(stop - at));
    at = comma ? comma + 1 : end;
    if (!last && !comma)
        at = nullptr;
    return field;
}

// A decimal whole number with an optional "-", no blanks, no leading "+".
std::optional<std::int32_t> Number(std::string_view field) {
    std::size_t i = 0;
    const bool negative = !field.empty() && field[0] == '-';
    if (negative)
        i = 1;
    if (i == field.size() || field.size() - i > 9)
        return std::nullopt;
    std::int32_t value = 0;
    for (; i < field.size(); ++i) {
        const char c = field[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

// 「2026-12-20T09:41:07+09:00」, checked by shape alone: the reader keeps what it is given.
bool IsTimeStamp(QByteArrayView field) {
    static constexpr const char Shape[] = "dddd-dd-ddTdd:dd:dd+dd:dd";
    static_assert(sizeof Shape - 1 == StampLength);
    if (field.size() != StampLength)
        return false;
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char want = Shape[i];
        const char c = field[i];
        if (want == 'd' ? (c < '0' || c > '9') : want == '+' ? (c != '+' && c != '-') : c != want)
            return false;
    }
    return true;
}

} // namespace

QByteArray HistoryTimeStamp(const QDateTime& time) {
    const int offset = time.offsetFromUtc() / 60;
    const int hours = std::abs(offset) / 60;
    const int minutes = std::abs(offset) % 60;
    return (time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
            QStringLiteral("%1%2:%3")
                .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                .arg(hours, 2, 10, QLatin1Char('0'))
                .arg(minutes, 2, 10, QLatin1Char('0')))
        .toLatin1();
}

QByteArray HistoryLine(const HistoryRow& row) {
    QByteArray line = row.started;
    const auto field = [&line](QByteArrayView text) {
        line += ',';
        line.append(text);
    };
    field(QByteArrayView(
        ModeWords[row.practice ? PracticeWord : static_cast<std::size_t>(row.mode)]));
    for (std::int32_t n :
         {std::int32_t{row.level}, std::int32_t{row.range}, row.question, std::int32_t{row.sum},
          std::int32_t{row.product}, std::int32_t{row.first}, std::int32_t{row.second}, row.tenths,
          row.wrong})
        field(QByteArray::number(n));
    field(QByteArrayView(EndWords[static_cast<std::size_t>(row.end)]));
    line += "\r\n";
    return line;
}

bool ParseHistoryFields(QByteArrayView line, HistoryRow& row, QByteArrayView& started) {
    if (line.size() <= StampLength || line[StampLength] != ',' ||
        !IsTimeStamp(line.first(StampLength)))
        return false;
    const char* at = line.data() + StampLength + 1;
    const char* const end = line.data() + line.size();

    const auto mode = Word(ModeWords, Field(at, end, false));
    if (!mode || !at)
        return false;
    std::array<std::int32_t, 9> n{};
    for (std::int32_t& value : n) {
        const auto number = Number(Field(at, end, false));
        if (!number || !at)
            return false;
        value = *number;
    }
    const auto finish = Word(EndWords, Field(at, end, true));
    if (!finish)
        return false;

    const auto [level, range, question, sum, product, first, second, tenths, wrong] = n;
    // A practice run has no level and its questions are answered or given up.
    const bool practice = *mode == PracticeWord;
    if (practice ? level != 0 || *finish == std::size_t(QuestionEnd::TimeOver)
                 : level < 1 || level > 3)
        return false;
    if (range < 0 || range >= std::int32_t(NumberRanges.size()) || question < 1 || tenths < 0 ||
        tenths > LongestTenths(*mode, level) || wrong < 0)
        return false;
    const NumberRange& bounds = NumberRanges[static_cast<std::size_t>(range)];
    if (first > second || first < bounds.Low || second > bounds.High || sum != first + second ||
        product != first * second)
        return false;

    started = line.first(StampLength);
    row.mode = practice ? GameMode::Normal : static_cast<GameMode>(*mode);
    row.practice = practice;
    row.level = static_cast<std::uint8_t>(level);
    row.range = static_cast<std::uint8_t>(range);
    row.question = question;
    row.sum = static_cast<std::int16_t>(sum);
    row.product = static_cast<std::int16_t>(product);
    row.first = static_cast<std::int16_t>(first);
    row.second = static_cast<std::int16_t>(second);
    row.tenths = tenths;
    row.wrong = wrong;
    row.end = static_cast<QuestionEnd>(*finish);
    return true;
}

std::optional<HistoryRow> ParseHistoryLine(QByteArrayView line) {
    HistoryRow row;
    QByteArrayView started;
    if (!ParseHistoryFields(line, row, started))
        return std::nullopt;
    row.started = started.toByteArray();
    return row;
}

QString HistoryPath(const QString& folder) {
    return JoinPath(folder, QLatin1String(HistoryFileName));
}

Status AppendHistory(Host& host, const std::vector<HistoryRow>& rows) {
    QByteArray lines;
    for (const HistoryRow& row : rows)
        lines += HistoryLine(row);
    return host.appendFile(HistoryPath(host.applicationFolder()), HistoryHeader, lines);
}

} // namespace sorobina
