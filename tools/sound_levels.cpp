// The game's own sound over a level for the report (tools/game_sound.h).
//   greyhide_sound_levels OUT_DIR
// writes OUT_DIR/level0.wav (level 0, then level 1) and OUT_DIR/boss_level.wav (level 3, whose
// boss brings the boss theme, then level 4), a minute each, and says what each minute holds.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "tools/game_sound.h"

namespace {

namespace fs = std::filesystem;

constexpr double kSeconds = 60.0;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: greyhide_sound_levels OUT_DIR\n";
        return 2;
    }
    const fs::path out = argv[1];
    const fs::path data =
        fs::temp_directory_path() / ("greyhide_sound_levels_" + std::to_string(::getpid()));
    try {
        fs::create_directories(out);
        const auto clips = sound_plan::LoadClips(platform::Assets::DefaultContentDir() / "audio");
        struct Run {
            const char* file;
            int first;
            int last;
        };
        for (const Run run : {Run{"level0.wav", 0, 1}, Run{"boss_level.wav", 3, 4}}) {
            fs::remove_all(data);
            const auto events = game_sound::PlayLevels(clips, run.first, run.last, data);
            // What the minute holds, for the report's log.
            std::map<std::string, int> starts;
            for (const auto& event : events) {
                if (event.start && event.at - events.front().at < kSeconds) {
                    ++starts[event.clip];
                }
            }
            std::cout << run.file << ":";
            for (const auto& [clip, count] : starts) {
                std::cout << ' ' << clip << " x" << count;
            }
            std::cout << '\n';
            const std::vector<float> mix = game_sound::Render(clips, events, kSeconds);
            const std::vector<std::uint8_t> wav = platform::ClipSynthesizer::ToWav(mix);
            std::ofstream(out / run.file, std::ios::binary)
                .write(reinterpret_cast<const char*>(wav.data()),
                       static_cast<std::streamsize>(wav.size()));
        }
    } catch (const std::exception& failure) {
        std::cerr << "greyhide_sound_levels: " << failure.what() << '\n';
        fs::remove_all(data);
        return 1;
    }
    fs::remove_all(data);
    return 0;
}
