#pragma once
// The automation commands that drive controls through the pointer path: `press NAME`,
// `drag NAME V` and `swipe X1 Y1 X2 Y2`.

namespace platform {

class ScriptRunner;

void RegisterUiCommands(ScriptRunner& runner);

}  // namespace platform
