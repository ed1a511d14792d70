// The cross-promotion service's start-screen answer: the more-games link on the start screen
// parses it (caption, address, picture address) once it arrives.

#include "ads/pomvex_link_button_helper.h"
#include "platform/services/json_reader.h"
#include "tests/fuzz/fuzz_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string answer(fuzz::AsText(data, size));
    if (const auto reader = platform::JsonReader::Parse(answer)) {
        reader->ReadString("caption");
        reader->ReadString("url");
    }
    const auto engine = fuzz::MakeGameEngine();
    engine->LoadScreen("StartScreen");
    PomvexLinkButtonHelper::dataWWW = answer;
    fuzz::RunFrames(*engine, 10);
    PomvexLinkButtonHelper::dataWWW.clear();
    return 0;
}
