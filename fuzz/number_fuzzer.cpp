// The number rule of the settings file: any printable text after "range=" and "normal=". The
// longest leading decimal number is rounded half to even; a value past 32 bits ends the
// reading, so the line after it is not read; an accepted value is taken, any other ignored.
// Numbers that lie too close to a half or to the 32-bit limit for long double to decide are
// left to the unit tests.

#include "host/scripted_host.h"
#include "model/game_state.h"
#include "model/settings_file.h"
#include "workspace.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace sorobina;
using namespace sorobina::fuzzing;

namespace {

bool Digit(char c) {
    return c >= '0' && c <= '9';
}

enum class Kind { NoNumber, Whole, TooLarge, Undecided };

// The number at the start of text, by the rule written out once more: sign, digits, a point
// with digits on both sides, an exponent with digits.
Kind LeadingNumber(const std::string& text, long double& rounded) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < text.size() && Digit(text[i]))
        ++i, ++digits;
    if (digits > 0 && i + 1 < text.size() && text[i] == '.' && Digit(text[i + 1])) {
        ++i;
        while (i < text.size() && Digit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return Kind::NoNumber;
    if (i < text.size() && text[i] == 'e') {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        const std::size_t start = j;
        while (j < text.size() && Digit(text[j]))
            ++j;
        if (j > start)
            i = j;
    }
    const long double value = std::strtold(text.substr(0, i).c_str(), nullptr);
    if (!std::isfinite(value) || std::fabs(value) > 1e12L)
        return Kind::TooLarge;
    const long double fraction = std::fabs(value - std::floor(value));
    if (std::fabs(fraction - 0.5L) < 1e-9L || std::fabs(std::fabs(value) - 2147483648.0L) < 1.5L)
        return Kind::Undecided;
    // rint rounds half to even in the default rounding mode.
    rounded = std::rint(value);
    if (rounded < -2147483648.0L || rounded > 2147483647.0L)
        return Kind::TooLarge;
    return Kind::Whole;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Workspace workspace;
    std::string text;
    for (std::size_t i = 0; i < size && i < 200; ++i) {
        const char c = static_cast<char>(data[i]);
        // Printable ASCII without the space: the cleaned line that the reader works on.
        if (c <= ' ' || c > '~')
            return 0;
        text += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    long double rounded = 0;
    const Kind kind = LeadingNumber(text, rounded);
    if (kind == Kind::Undecided)
        return 0;

    const QByteArray bytes = "range=" + QByteArray::fromStdString(text) +
                             "\r\nnormal=" + QByteArray::fromStdString(text) + "\r\nsurvival=3\r\n";
    Put(QStringLiteral("Sorobina.ini"), bytes);
    ScriptedHost host;
    host.appFolder = workspace.app();
    Settings settings;
    SetDefaultSettings(settings, workspace.app());
    ReadSettings(host, settings);

    if (kind == Kind::TooLarge) {
        Require(settings.RangeIndex == 1 && settings.NormalLevel == 1 &&
                    settings.SurvivalLevel == 2,
                "a number past 32 bits in the first line ends the reading there");
        return 0;
    }
    Require(settings.SurvivalLevel == 3, "the lines after a readable number are read");
    const bool range = kind == Kind::Whole && rounded >= 0 && rounded <= 6;
    const bool level = kind == Kind::Whole && rounded >= 1 && rounded <= 3;
    Require(settings.RangeIndex == (range ? static_cast<int>(rounded) : 1),
            "range= takes a whole number 0 to 6 and ignores anything else");
    Require(settings.NormalLevel == (level ? static_cast<int>(rounded) : 1),
            "normal= takes a whole number 1 to 3 and ignores anything else");
    return 0;
}
