// The level data loaders: the first byte picks the file the rest replaces (enemies, levels or
// level targets) and the level played; the play screen is then built and run for a few
// seconds of game time.

#include <array>

#include "state/variables.h"
#include "tests/fuzz/fuzz_engine.h"

namespace {

constexpr std::array<std::string_view, 3> kFiles = {"data/enemies.json", "data/levels.json",
                                                    "data/level_targets.json"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::PlayWithReplacedFile(kFiles, data, size, [](platform::Engine& engine, unsigned choice) {
        Variables::CurrentLevel = static_cast<int>(choice % Variables::LevelsMax);
        Variables::InfinityLvl = choice >= 128 / kFiles.size();
        engine.LoadScreen("Game");
        fuzz::RunFrames(engine, 90);
    });
    return 0;
}
