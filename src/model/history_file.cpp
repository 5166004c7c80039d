#include "model/history_file.h"

#include "model/game_state.h"
#include "model/paths.h"

#include <QString>
#include <QtEndian>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <optional>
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
    return mode == PracticeWord ? PracticeTimeLimit
                                : LimitsOf(static_cast<GameMode>(mode), level).tenths;
}
constexpr qsizetype StampLength = HistoryStampLength;

// The reader below goes through a line once, byte by byte, field by field: at points past
// the field just read and its comma, and each step fails on a field that is not what it should
// be. Fields are short, so a plain loop finds their ends sooner than a library call would.

// The text up to the next comma, which is passed over; none without a comma.
std::optional<std::string_view> Field(const char*& at, const char* end) {
    const char* stop = at;
    while (stop != end && *stop != ',')
        ++stop;
    if (stop == end)
        return std::nullopt;
    const std::string_view field(at, std::size_t(stop - at));
    at = stop + 1;
    return field;
}

// The words of each list begin with letters of their own: the first letter picks the one word
// worth comparing.
template <std::size_t N>
constexpr bool FirstLettersDiffer(const std::array<std::string_view, N>& words) {
    for (std::size_t i = 0; i < N; ++i)
        for (std::size_t j = i + 1; j < N; ++j)
            if (words[i][0] == words[j][0])
                return false;
    return true;
}
static_assert(FirstLettersDiffer(ModeWords) && FirstLettersDiffer(EndWords));

template <std::size_t N>
std::optional<std::size_t> Word(const std::array<std::string_view, N>& words,
                                std::string_view field) {
    for (std::size_t i = 0; i < N; ++i)
        if (!field.empty() && field[0] == words[i][0])
            return field == words[i] ? std::optional<std::size_t>(i) : std::nullopt;
    return std::nullopt;
}

bool IsDigit(char c) {
    return static_cast<unsigned char>(c - '0') <= 9;
}

// A decimal whole number with an optional "-" and at most nine digits, no blanks, no leading
// "+", and the comma after it.
std::optional<std::int32_t> Number(const char*& at, const char* end) {
    const char* p = at;
    const bool negative = p != end && *p == '-';
    if (negative)
        ++p;
    const char* const digits = p;
    // Unsigned, so that a longer run of digits, refused below, wraps instead of overflowing.
    std::uint32_t value = 0;
    if (end - p >= 8) {
        // Eight bytes at once: where the digits end and what they add up to, without a
        // branch on each digit, whose end a loop would mispredict on nearly every field.
        const std::uint64_t values = qFromLittleEndian<quint64>(p) ^ 0x3030303030303030u;
        // A byte's high half is left only by a byte that is no digit.
        const std::uint64_t others =
            (values | (values + 0x0606060606060606u)) & 0xF0F0F0F0F0F0F0F0u;
        const int count = others ? std::countr_zero(others) / 8 : 8;
        if (count > 0 && count < 8) {
            // The digits to the top, so that the bytes below them read as leading zeros.
            std::uint64_t v = values << (64 - 8 * count);
            v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FFu;
            v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFu;
            v = (v * 10000 + (v >> 32)) & 0xFFFFFFFFu;
            value = std::uint32_t(v);
            p += count;
        }
    }
    if (p == digits) {
        while (p != end && IsDigit(*p))
            value = value * 10 + std::uint32_t(*p++ - '0');
    }
    const auto count = p - digits;
    if (count == 0 || count > 9 || p == end || *p != ',')
        return std::nullopt;
    at = p + 1;
    const auto magnitude = static_cast<std::int32_t>(value);
    return negative ? -magnitude : magnitude;
}

bool Digits(const char* at, int count) {
    for (int i = 0; i < count; ++i)
        if (!IsDigit(at[i]))
            return false;
    return true;
}

// 「2026-12-20T09:41:07+09:00」, checked by shape alone: the reader keeps what it is given.
bool IsTimeStamp(QByteArrayView field) {
    const char* s = field.data();
    return field.size() == StampLength && Digits(s, 4) && s[4] == '-' && Digits(s + 5, 2) &&
           s[7] == '-' && Digits(s + 8, 2) && s[10] == 'T' && Digits(s + 11, 2) && s[13] == ':' &&
           Digits(s + 14, 2) && s[16] == ':' && Digits(s + 17, 2) &&
           (s[19] == '+' || s[19] == '-') && Digits(s + 20, 2) && s[22] == ':' && Digits(s + 23, 2);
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

bool ParseHistoryFields(QByteArrayView line, HistoryRow& row, QByteArrayView& started,
                        qsizetype& restAt) {
    if (line.size() <= StampLength || line[StampLength] != ',' ||
        !IsTimeStamp(line.first(StampLength)))
        return false;
    const char* at = line.data() + StampLength + 1;
    const char* const end = line.data() + line.size();

    const std::optional<std::string_view> modeField = Field(at, end);
    const auto mode = modeField ? Word(ModeWords, *modeField) : std::nullopt;
    if (!mode)
        return false;
    const auto level = Number(at, end);
    const auto range = level ? Number(at, end) : std::nullopt;
    if (!range)
        return false;
    // A practice run has no level.
    const bool practice = *mode == PracticeWord;
    if ((practice ? *level != 0 : *level < 1 || *level > 3) || *range < 0 ||
        *range >= std::int32_t(NumberRanges.size()))
        return false;
    HistoryRow head;
    head.mode = practice ? GameMode::Normal : static_cast<GameMode>(*mode);
    head.practice = practice;
    head.level = static_cast<std::uint8_t>(*level);
    head.range = static_cast<std::uint8_t>(*range);
    if (!ParseHistoryRest(QByteArrayView(at, end - at), head))
        return false;
    head.started = std::move(row.started); // which this reader leaves alone
    row = std::move(head);
    started = line.first(StampLength);
    restAt = at - line.data();
    return true;
}

bool ParseHistoryRest(QByteArrayView rest, HistoryRow& row) {
    const char* at = rest.data();
    const char* const end = rest.data() + rest.size();
    std::array<std::int32_t, 7> n{};
    for (std::int32_t& value : n) {
        const auto number = Number(at, end);
        if (!number)
            return false;
        value = *number;
    }
    const auto finish = Word(EndWords, std::string_view(at, std::size_t(end - at)));
    if (!finish)
        return false;

    const auto [question, sum, product, first, second, tenths, wrong] = n;
    // A practice question is answered or given up.
    if (row.practice && *finish == std::size_t(QuestionEnd::TimeOver))
        return false;
    const std::size_t mode = row.practice ? PracticeWord : std::size_t(row.mode);
    if (question < 1 || tenths < 0 || tenths > LongestTenths(mode, row.level) || wrong < 0)
        return false;
    const NumberRange& bounds = NumberRanges[row.range];
    if (first > second || first < bounds.Low || second > bounds.High || sum != first + second ||
        product != first * second)
        return false;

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
