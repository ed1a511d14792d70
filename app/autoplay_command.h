#pragma once
// The `autoplay A-B` script command: the built-in player plays levels A to B on the script's
// host, as --autoplay does, and replies one line for the whole run. Long scripts (the soaks)
// play every level this way between visits to the other screens.

namespace platform {
class ScriptRunner;
}

void RegisterAutoplayCommand(platform::ScriptRunner& runner);
