#include "model/settings_file.h"

#include "host/host.h"
#include "model/paths.h"

#include <QDir>
#include <QStringConverter>
#include <QStringList>
#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>

namespace sorobina {

namespace {

const QString SettingsFileName = QStringLiteral("Sorobina.ini");

constexpr char16_t IdeographicSpace = u'\u3000';

bool IsAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

enum class NumberText { Read, Missing, TooLarge };

// The longest leading decimal number of text (sign, digits, point and digits, exponent),
// rounded to the nearest whole number with halves going to the even one. Works on the digits
// themselves, so 2.5000001 rounds up and 1e400 is simply too large. TooLarge when the
// rounded number does not fit into 32 bits.
NumberText ReadLeadingNumber(QStringView text, std::int32_t& value) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    const qsizetype wholeStart = i;
    while (i < n && IsAsciiDigit(text[i]))
        ++i;
    QString digits = text.mid(wholeStart, i - wholeStart).toString();
    qint64 point = digits.size();
    // A point counts only with digits on both sides: ".6" is no number, "6." is 6 and a dot.
    if (!digits.isEmpty() && i + 1 < n && text[i] == QLatin1Char('.') &&
        IsAsciiDigit(text[i + 1])) {
        const qsizetype fractionStart = ++i;
        while (i < n && IsAsciiDigit(text[i]))
            ++i;
        digits += text.mid(fractionStart, i - fractionStart);
    }
    value = 0;
    if (digits.isEmpty())
        return NumberText::Missing;

    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        bool negativeExponent = false;
        if (j < n && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-'))) {
            negativeExponent = text[j] == QLatin1Char('-');
            ++j;
        }
        // Beyond the length of the text, a larger exponent changes nothing in the outcome.
        const qint64 cap = n + 16;
        qint64 exponent = 0;
        const qsizetype exponentStart = j;
        while (j < n && IsAsciiDigit(text[j])) {
            exponent = std::min(cap, exponent * 10 + (text[j].unicode() - u'0'));
            ++j;
        }
        if (j > exponentStart)
            point += negativeExponent ? -exponent : exponent;
    }

    const auto nonZero =
        std::find_if(digits.cbegin(), digits.cend(), [](QChar c) { return c != QLatin1Char('0'); });
    if (nonZero == digits.cend())
        return NumberText::Read;
    const qsizetype firstNonZero = nonZero - digits.cbegin();
    digits.remove(0, firstNonZero);
    point -= firstNonZero;
    // Ten digits before the point make at least 10^9 * 10, beyond any 32-bit number.
    if (point > 10)
        return NumberText::TooLarge;

    qint64 whole = 0;
    for (qint64 k = 0; k < point; ++k)
        whole = whole * 10 + (k < digits.size() ? digits[k].unicode() - u'0' : 0);
    if (point >= 0 && point < digits.size()) {
        const int next = digits[point].unicode() - u'0';
        const bool moreAfter = std::any_of(digits.cbegin() + point + 1, digits.cend(),
                                           [](QChar c) { return c != QLatin1Char('0'); });
        if (next > 5 || (next == 5 && (moreAfter || whole % 2 == 1)))
            ++whole;
    }
    if (negative)
        whole = -whole;
    if (whole < std::numeric_limits<std::int32_t>::min() ||
        whole > std::numeric_limits<std::int32_t>::max())
        return NumberText::TooLarge;
    value = static_cast<std::int32_t>(whole);
    return NumberText::Read;
}

// Whether text comes back unchanged through the file's code page. A name that the code page
// cannot hold would be written as other characters, which name another folder or none.
bool FitsTheCodePage(const QString& text) {
    QStringEncoder encoder(QStringConverter::System);
    const QByteArray bytes = encoder.encode(text);
    return !encoder.hasError() && QStringDecoder(QStringConverter::System).decode(bytes) == text;
}

QString TrimAsciiSpaces(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == QLatin1Char(' '))
        ++first;
    while (last > first && text[last - 1] == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

struct NumericKey {
    QLatin1StringView key;
    std::int32_t low;
    std::int32_t high;
};

constexpr std::array<NumericKey, 4> NumericKeys = {{
    {QLatin1StringView("normal="), 1, 3},
    {QLatin1StringView("survival="), 1, 3},
    {QLatin1StringView("contest="), 1, 3},
    {QLatin1StringView("range="), 0, 6},
}};

void StoreNumber(Settings& settings, std::size_t key, std::int32_t value) {
    switch (key) {
    case 0:
        settings.NormalLevel = static_cast<std::int16_t>(value);
        break;
    case 1:
        settings.SurvivalLevel = static_cast<std::int16_t>(value);
        break;
    case 2:
        settings.ContestLevel = static_cast<std::int16_t>(value);
        break;
    default:
        settings.RangeIndex = static_cast<std::uint8_t>(value);
        break;
    }
}

// The last "temp=" line with a path decides what a reading failure does.
enum class LastTempPath { None, Rejected, Accepted };

} // namespace

QString DefaultTempFolder(Host& host) {
    QString folder;
    const Status s = host.defaultTempFolder(folder);
    if (s.ok())
        return folder;
    host.message(QStringList{QStringLiteral("既定のテンポラリフォルダを使えません。"), s.error(),
                             QStringLiteral("記録の控えはプログラムのフォルダに書きます。")}
                     .join(QLatin1Char('\r')),
                 MessageIcon::None, MessageButtons::Ok);
    return host.applicationFolder();
}

bool IsDefaultTempFolder(Host& host, const QString& path) {
    QString folder;
    static_cast<void>(host.defaultTempFolder(folder));
    return !folder.isEmpty() && SameFolderName(folder, path);
}

Status CheckTempFolder(Host& host, const QString& path) {
    QString folder;
    const Status s = host.defaultTempFolder(folder);
    if (folder.isEmpty() || !SameFolderName(folder, path))
        return Status::success();
    return s;
}

QString FileToRead(Host& host, const QString& name) {
    const QString folder = host.applicationFolder();
    if (host.nameExists(name) || SameFolderName(host.currentDirectory(), folder))
        return name;
    return JoinPath(folder, name);
}

void ReadSettings(Host& host, Settings& settings) {
    // Stateless: a line that ends inside a character gets a replacement character for it,
    // instead of handing its bytes on to the next line. A byte order mark stays part of the
    // line it starts, as code pages that have none read it, so a file reads alike everywhere.
    QStringDecoder decoder(QStringConverter::System, QStringConverter::Flag::Stateless |
                                                         QStringConverter::Flag::ConvertInitialBom);
    LastTempPath lastTempPath = LastTempPath::None;
    // ">>" is looked up once, after the last line: the host may have to say it has none.
    bool defaultChosen = false;
    // A line that cannot be read ends the reading when no "temp=" path came before it, as it
    // always has. After a path, entered or rejected, only that line is dropped: the lines
    // after it are as much the player's.
    const auto failed = [&] { return lastTempPath != LastTempPath::None; };

    // Whatever reading fails on, the lines taken before it stay taken.
    static_cast<void>(host.readLines(
        FileToRead(host, SettingsFileName), MaxSettingsLineBytes,
        [&](QByteArrayView bytes, bool tooLong) {
            if (tooLong)
                return failed();
            if (bytes.isEmpty())
                return true;
            const QString line = decoder.decode(bytes);
            const QString cleaned = StripSpaces(line).toLower();
            const auto numeric =
                std::find_if(NumericKeys.begin(), NumericKeys.end(),
                             [&](const NumericKey& k) { return cleaned.startsWith(k.key); });
            if (numeric != NumericKeys.end()) {
                std::int32_t value = 0;
                const NumberText read =
                    ReadLeadingNumber(QStringView(cleaned).mid(numeric->key.size()), value);
                if (read == NumberText::TooLarge)
                    return failed();
                // A value without a number is ignored like one out of range: "range=" alone
                // must not choose range 0.
                if (read == NumberText::Read && value >= numeric->low && value <= numeric->high)
                    StoreNumber(settings, static_cast<std::size_t>(numeric - NumericKeys.begin()),
                                value);
                return true;
            }
            if (!cleaned.startsWith(QLatin1StringView("temp=")))
                return true;
            const QString value = TrimAsciiSpaces(line.mid(line.indexOf(QLatin1Char('=')) + 1));
            if (value == QLatin1StringView(">>")) {
                defaultChosen = true;
            } else if (value == QLatin1StringView("<<")) {
                settings.TempFolder = host.applicationFolder();
                defaultChosen = false;
            } else if (CanEnterFolder(host, value)) {
                settings.TempFolder = AbsoluteFolder(host, value);
                defaultChosen = false;
                lastTempPath = LastTempPath::Accepted;
            } else {
                lastTempPath = LastTempPath::Rejected;
            }
            return true;
        }));
    if (defaultChosen)
        settings.TempFolder = DefaultTempFolder(host);
}

void WriteSettings(Host& host, const Settings& settings, bool useProgramFolder) {
    // Written anywhere else, the file would never be read, or would replace another one.
    if (!host.setCurrentDirectory(host.applicationFolder()).ok())
        return;
    QString temp;
    if (useProgramFolder)
        temp = QStringLiteral("<<");
    else if (IsDefaultTempFolder(host, settings.TempFolder))
        temp = QStringLiteral(">>");
    else
        temp = settings.TempFolder;
    const QString text = QStringLiteral("normal=%1\r\nsurvival=%2\r\ncontest=%3\r\nrange=%4\r\n"
                                        "temp=%5\r\n")
                             .arg(settings.NormalLevel)
                             .arg(settings.SurvivalLevel)
                             .arg(settings.ContestLevel)
                             .arg(settings.RangeIndex)
                             .arg(temp);
    host.writeFile(SettingsFileName, QStringEncoder(QStringConverter::System).encode(text));
}

bool CanEnterFolder(Host& host, const QString& path) {
    if (path.isEmpty())
        return false;
    const QString noted = host.currentDirectory();
    if (!host.setCurrentDirectory(path).ok())
        return false;
    host.setCurrentDirectory(noted);
    return true;
}

QString AbsoluteFolder(Host& host, const QString& path) {
    if (!QDir::isRelativePath(path))
        return path;
    return JoinPath(host.currentDirectory(), path, QDir::separator());
}

bool CanUseTempFolder(Host& host, const QString& path) {
    return !path.contains(QLatin1Char('\r')) && !path.contains(QLatin1Char('\n')) &&
           FitsTheCodePage(path) && CanEnterFolder(host, path);
}

QString StripSpaces(const QString& text) {
    // One pass over the text: deleting one space at a time would take quadratic time on a
    // long line of spaces.
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c != QLatin1Char(' ') && c != QChar(IdeographicSpace))
            result.append(c);
    }
    return result;
}

QString DeleteChars(const QString& text, std::int32_t position, std::int32_t count) {
    const qint64 end = qint64(position) + count - 1;
    if (position < 1 || count < 0 || end > text.size())
        throw std::invalid_argument("DeleteChars: position or count outside the text");
    return text.left(position - 1) + text.mid(end);
}

} // namespace sorobina
