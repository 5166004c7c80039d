#pragma once

namespace sorobina {

class Host;

// The start's claim on the application folder, before anything else of the game runs: one copy
// of the game for one folder. Whether this start goes on. It ends when another copy holds the
// folder (asked to come forward; an information box says so when it does not answer in
// time), and when the player answers Abort to a guard that cannot be used; Retry tries the
// guard again, Ignore plays without it for this start.
bool ClaimTheFolder(Host& host);

} // namespace sorobina
