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
    static const fuzz::ContentMirror content;
    if (size == 0) {
        return 0;
    }
    const std::string_view file = kFiles[data[0] % kFiles.size()];
    content.Write(file, fuzz::AsText(data + 1, size - 1));
    {
        const auto engine = fuzz::MakeGameEngine(content.root());
        Variables::CurrentLevel = (data[0] / kFiles.size()) % Variables::LevelsMax;
        Variables::InfinityLvl = data[0] >= 128;
        engine->LoadScreen("Game");
        fuzz::RunFrames(*engine, 90);
    }
    content.Restore(file);
    return 0;
}
