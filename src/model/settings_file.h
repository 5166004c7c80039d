#pragma once

#include "host/host.h"
#include "model/game_state.h"

#include <QString>
#include <cstdint>

namespace sorobina {

// The longest line of "Sorobina.ini" that is read; a longer one counts as a line that cannot
// be read. The file itself is read to its end, one line at a time.
inline constexpr qint64 MaxSettingsLineBytes = 1024 * 1024;

// The folder that the marker ">>" in the settings file stands for, as the host has it. Where
// the host has none, an information box says so, naming the folders it tried, and the
// application folder stands in.
QString DefaultTempFolder(Host& host);

// Whether path names the host's default temporary folder; such a folder is written as ">>".
bool IsDefaultTempFolder(Host& host, const QString& path);

// Whether two paths name one folder under the host's rule for letter case in paths
// (settings_file_posix.cpp, settings_file_windows.cpp).
bool SameFolderName(const QString& a, const QString& b);

// Whether path, when it is the default temporary folder, is still fit to be written in: the
// host checks that folder again at each use.
Status CheckTempFolder(Host& host, const QString& path);

// Where start-up reads the file name: from the current directory; when nothing of that name is
// there, from the folder the game writes it to, so that a start from another folder never
// writes the built-in records or the default settings over the player's own. Anything else at
// the name (a folder, a file that cannot be read) is read in the current directory, and fails
// there.
QString FileToRead(Host& host, const QString& name);

// Reads "Sorobina.ini" from the current directory over the settings (FileToRead); never fails.
void ReadSettings(Host& host, Settings& settings);

// Writes "Sorobina.ini" into the application folder, which it leaves current. Silent on
// failure.
void WriteSettings(Host& host, const Settings& settings, bool useProgramFolder);

// Whether path can be made the current directory; the current directory stays as it was.
// An empty path fails.
bool CanEnterFolder(Host& host, const QString& path);

// The folder that path names from the current directory of this moment: a relative path with
// the current directory put before it, an absolute one exactly as given. A temporary folder is
// kept so, as the save enters it from wherever the current directory has gone since.
QString AbsoluteFolder(Host& host, const QString& path);

// Whether path can serve as the temporary folder and be kept in the settings file: it can be
// entered, it holds no line break, which would split its line in the file, and the file's code
// page holds every character of it.
bool CanUseTempFolder(Host& host, const QString& path);

// text without its ASCII spaces (U+0020) and ideographic spaces (U+3000).
QString StripSpaces(const QString& text);

// text without count characters from the 1-based position on. Throws std::invalid_argument
// unless position >= 1, count >= 0 and position + count - 1 <= the length of text.
QString DeleteChars(const QString& text, std::int32_t position, std::int32_t count);

} // namespace sorobina
