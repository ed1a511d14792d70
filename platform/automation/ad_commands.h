#pragma once
// The automation command that sets the next ad outcome:
// `ads rewarded finished|skipped|failed|unavailable` and `ads interstitial loaded|none`.

namespace platform {

class ScriptRunner;

void RegisterAdCommands(ScriptRunner& runner);

}  // namespace platform
