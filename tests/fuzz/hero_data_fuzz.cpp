// The hero and price data loaders: the first byte picks the file the rest replaces and the
// hero chosen; the character selection and the play screens are then built and run.

#include <array>

#include "state/variables.h"
#include "tests/fuzz/fuzz_engine.h"

namespace {

constexpr std::array<std::string_view, 2> kFiles = {"data/heroes.json", "data/prices.json"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::PlayWithReplacedFile(kFiles, data, size, [](platform::Engine& engine, unsigned choice) {
        engine.settings().SetInt(Variables::CurrentCharacter_SaveKey,
                                 static_cast<int>(choice % 12));
        engine.LoadScreen("Choose");
        fuzz::RunFrames(engine, 10);
        engine.LoadScreen("Game");
        fuzz::RunFrames(engine, 10);
    });
    return 0;
}
