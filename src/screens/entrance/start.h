#pragma once

namespace sorobina {

// The game from its start to its end, with the Qt host and the real screens: what main() runs,
// and what the start-up benchmark runs too. Returns the event loop's result.
int RunGame(int& argc, char* argv[]);

} // namespace sorobina
