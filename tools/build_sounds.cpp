// Renders every sound description of the content's audio folder to the WAV file the game loads
// in its place, so no sound is synthesised while the game runs. Files of descriptions that are
// gone or changed are removed.
//   greyhide_build_sounds AUDIO_DIR OUT_DIR

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/sdl/clip_synthesizer.h"

namespace {

namespace fs = std::filesystem;
using platform::ClipSynthesizer;

// Renders one description into `out`; false with the reason on stderr.
bool Render(const fs::path& description, const fs::path& out, std::set<fs::path>& made) {
    std::ifstream in(description, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const fs::path file = out / ClipSynthesizer::PackagedName(text);
    made.insert(file);
    if (fs::exists(file)) {
        return true;
    }
    std::string error;
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    const auto samples = ClipSynthesizer::Render(parsed, error);
    if (!samples) {
        std::cerr << "greyhide_build_sounds: " << description.string() << ": "
                  << (parsed.is_discarded() ? "not JSON" : error) << '\n';
        return false;
    }
    const std::vector<std::uint8_t> wav = ClipSynthesizer::ToWav(*samples);
    const fs::path partial = file.string() + ".part";
    std::ofstream(partial, std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    fs::rename(partial, file);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: greyhide_build_sounds AUDIO_DIR OUT_DIR\n";
        return 2;
    }
    const fs::path audio = argv[1];
    const fs::path out = argv[2];
    fs::create_directories(out);
    std::set<fs::path> made;
    bool ok = true;
    for (const auto& entry : fs::directory_iterator(audio)) {
        if (entry.path().extension() == ".json") {
            ok = Render(entry.path(), out, made) && ok;
        }
    }
    for (const auto& entry : fs::directory_iterator(out)) {
        if (entry.path().extension() == ".wav" && !made.contains(entry.path())) {
            fs::remove(entry.path());
        }
    }
    return ok ? 0 : 1;
}
