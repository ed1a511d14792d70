// Automation scripts: each input is a whole script, run against a fresh game. Frames are
// counted, and a script that asks for more than its share stops there, so that long waits
// (which are legal) do not read as hangs.

#include <sstream>

#include "platform/automation/ad_commands.h"
#include "platform/automation/frame_driver.h"
#include "platform/automation/script_runner.h"
#include "platform/automation/ui_commands.h"
#include "platform/headless/headless_host.h"
#include "tests/fuzz/fuzz_engine.h"

namespace {

struct FrameBudgetSpent {};

class BudgetedHost final : public platform::FrameDriver {
public:
    BudgetedHost(platform::Engine& engine, int frames) : host_(engine), left_(frames) {}

    void StepFrame(double realDeltaSeconds) override {
        if (left_-- <= 0) {
            throw FrameBudgetSpent{};
        }
        host_.StepFrame(realDeltaSeconds);
    }

private:
    platform::HeadlessHost host_;
    int left_;
};

constexpr int kFrameBudget = 600;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto engine = fuzz::MakeGameEngine();
    engine->LoadScreen(0);
    BudgetedHost host(*engine, kFrameBudget);
    platform::ScriptRunner runner(*engine, host, 30.0);
    platform::RegisterUiCommands(runner);
    platform::RegisterAdCommands(runner);
    std::istringstream script{std::string(fuzz::AsText(data, size))};
    std::ostringstream out;
    try {
        runner.Run(script, out);
    } catch (const FrameBudgetSpent&) {
    }
    return 0;
}
