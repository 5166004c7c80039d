#pragma once

namespace sorobina {

class Host;

// Opens "Readme.htm" of the application folder in the desktop's browser.
void ShowHelp(Host& host);

} // namespace sorobina
