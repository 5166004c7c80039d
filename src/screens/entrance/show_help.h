#pragma once

#include <functional>

namespace sorobina {

class Host;

// Opens "Readme.htm" of the application folder in the desktop's browser. A start that fails
// warns at once; an opener that starts but then fails calls whenFailedLater, which may come
// at any moment, a battle or a box included.
void ShowHelp(Host& host, std::function<void()> whenFailedLater);

// The warning that the help could not be shown.
void WarnHelpUnavailable(Host& host);

} // namespace sorobina
