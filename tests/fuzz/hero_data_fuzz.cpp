// The hero and price data loaders: the first byte picks the file the rest replaces and the
// hero chosen; the character selection and the play screens are then built and run.

#include <array>

#include "state/variables.h"
#include "tests/fuzz/fuzz_engine.h"

namespace {

constexpr std::array<std::string_view, 2> kFiles = {"data/heroes.json", "data/prices.json"};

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
        engine->settings().SetInt(Variables::CurrentCharacter_SaveKey,
                                  (data[0] / kFiles.size()) % 12);
        engine->LoadScreen("Choose");
        fuzz::RunFrames(*engine, 10);
        engine->LoadScreen("Game");
        fuzz::RunFrames(*engine, 10);
    }
    content.Restore(file);
    return 0;
}
