#pragma once
// The automation commands only the SDL host can carry out: `screenshot FILE`.

namespace platform {

class ScriptRunner;
class SdlHost;

void RegisterSdlCommands(ScriptRunner& runner, SdlHost& host);

}  // namespace platform
