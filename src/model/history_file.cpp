#include "model/history_file.h"

#include "model/game_state.h"

#include <QDir>
#include <QString>
#include <array>
#include <cstdlib>

namespace sorobina {

namespace {

constexpr std::array<const char*, 3> ModeWords = {"normal", "survival", "contest"};
constexpr std::array<const char*, 3> EndWords = {"right", "timeover", "abandoned"};

// The longest a question can stay on screen: a whole Contest run.
constexpr std::int32_t LongestTenths = 36000;

template <std::size_t N>
std::optional<std::size_t> WordIndex(const std::array<const char*, N>& words,
                                     QByteArrayView field) {
    for (std::size_t i = 0; i < N; ++i)
        if (field == QByteArrayView(words[i]))
            return i;
    return std::nullopt;
}

// A decimal whole number with an optional "-", no blanks, no leading "+".
std::optional<std::int32_t> Number(QByteArrayView field) {
    qsizetype i = 0;
    const bool negative = !field.isEmpty() && field[0] == '-';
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
    if (field.size() != qsizetype(sizeof Shape - 1))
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
    const auto field = [&line](const QByteArray& text) {
        line += ',';
        line += text;
    };
    field(ModeWords[static_cast<std::size_t>(row.mode)]);
    for (std::int32_t n :
         {std::int32_t{row.level}, std::int32_t{row.range}, row.question, std::int32_t{row.sum},
          std::int32_t{row.product}, std::int32_t{row.first}, std::int32_t{row.second}, row.tenths,
          row.wrong})
        field(QByteArray::number(n));
    field(EndWords[static_cast<std::size_t>(row.end)]);
    line += "\r\n";
    return line;
}

bool ParseHistoryFields(QByteArrayView line, HistoryRow& row, QByteArrayView& started) {
    std::array<QByteArrayView, 12> fields;
    std::size_t count = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= line.size(); ++i) {
        if (i < line.size() && line[i] != ',')
            continue;
        if (count == fields.size())
            return false;
        fields[count++] = line.sliced(start, i - start);
        start = i + 1;
    }
    if (count != fields.size() || !IsTimeStamp(fields[0]))
        return false;

    const auto mode = WordIndex(ModeWords, fields[1]);
    const auto end = WordIndex(EndWords, fields[11]);
    std::array<std::int32_t, 9> n{};
    for (std::size_t i = 0; i < n.size(); ++i) {
        const auto value = Number(fields[i + 2]);
        if (!value)
            return false;
        n[i] = *value;
    }
    const auto [level, range, question, sum, product, first, second, tenths, wrong] = n;
    if (!mode || !end || level < 1 || level > 3 || range < 0 ||
        range >= std::int32_t(NumberRanges.size()) || question < 1 || tenths < 0 ||
        tenths > LongestTenths || wrong < 0)
        return false;
    const NumberRange& bounds = NumberRanges[static_cast<std::size_t>(range)];
    if (first > second || first < bounds.Low || second > bounds.High || sum != first + second ||
        product != first * second)
        return false;

    started = fields[0];
    row.mode = static_cast<GameMode>(*mode);
    row.level = static_cast<std::uint8_t>(level);
    row.range = static_cast<std::uint8_t>(range);
    row.question = question;
    row.sum = static_cast<std::int16_t>(sum);
    row.product = static_cast<std::int16_t>(product);
    row.first = static_cast<std::int16_t>(first);
    row.second = static_cast<std::int16_t>(second);
    row.tenths = tenths;
    row.wrong = wrong;
    row.end = static_cast<QuestionEnd>(*end);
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
    const bool endsWithSeparator =
        folder.endsWith(QLatin1Char('/')) || folder.endsWith(QDir::separator());
    return endsWithSeparator ? folder + QLatin1String(HistoryFileName)
                             : folder + QLatin1Char('/') + QLatin1String(HistoryFileName);
}

Status AppendHistory(Host& host, const std::vector<HistoryRow>& rows) {
    QByteArray lines;
    for (const HistoryRow& row : rows)
        lines += HistoryLine(row);
    return host.appendFile(HistoryPath(host.applicationFolder()), HistoryHeader, lines);
}

} // namespace sorobina
