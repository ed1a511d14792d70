#pragma once
// Commands from outside the game that the window's own loop runs between frames, through the
// same script runner as a script: in the browser, the page's JavaScript. The desktop has none.

#include <memory>

namespace platform {

class ScriptRunner;

class OutsideCommands {
public:
    // This build's source of such commands; nullptr where it has none.
    static std::unique_ptr<OutsideCommands> Open();

    virtual ~OutsideCommands() = default;
    // Runs the commands waiting, in order, each through `runner`, and hands back its replies.
    virtual void Serve(ScriptRunner& runner) = 0;
};

}  // namespace platform
