// How the game's sounds sound, by the numbers: clean voices, no DC, a mix at its loudness
// target with headroom, read with a BS.1770 meter.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/assets.h"
#include "platform/sdl/clip_synthesizer.h"
#include "tests/sound_measure.h"

namespace {

using nlohmann::json;
using platform::ClipSynthesizer;

constexpr int kRate = ClipSynthesizer::kSampleRate;

std::vector<float> RenderOrFail(const json& description) {
    std::string error;
    auto clip = ClipSynthesizer::Render(description, error);
    EXPECT_TRUE(clip) << error;
    return clip ? *clip : std::vector<float>{};
}

// A held note rendered by the synthesiser has nothing but its harmonics: whatever else the
// spectrum shows (folded partials, DC) lies at least 60 dB under the fundamental.
TEST(CleanVoicesTest, AHeldNoteHasOnlyItsHarmonics) {
    struct Case {
        const char* wave;
        double duty;
        const char* note;
        double hertz;
    };
    for (const Case c : {Case{"square", 0.5, "C7", 2093.005}, Case{"square", 0.25, "C7", 2093.005},
                         Case{"square", 0.125, "C7", 2093.005}, Case{"square", 0.5, "A6", 1760.0},
                         Case{"triangle", 0.5, "C7", 2093.005}}) {
        SCOPED_TRACE(std::string(c.wave) + " " + std::to_string(c.duty) + " " + c.note);
        const json description = {
            {"tempo", 60},
            {"voices",
             {{{"wave", c.wave},
               {"duty", c.duty},
               {"volume", 0.25},  // a narrow pulse without DC peaks near 2
               {"envelope", {{"attack", 0.01}, {"decay", 0.0}, {"sustain", 1.0}}},
               {"notes", std::string(c.note) + "/2"}}}}};
        const std::vector<float> clip = RenderOrFail(description);
        constexpr std::size_t kSize = 16384;
        ASSERT_GE(clip.size(), kRate / 2 + kSize);
        const std::vector<double> db = sound_measure::SpectrumDb(clip, kRate / 2, kSize);
        const double binHertz = static_cast<double>(kRate) / kSize;
        const auto fundamentalBin = static_cast<std::size_t>(std::lround(c.hertz / binHertz));
        double fundamental = -HUGE_VAL;
        for (std::size_t k = fundamentalBin - 2; k <= fundamentalBin + 2; ++k) {
            fundamental = std::max(fundamental, db[k]);
        }
        double worst = -HUGE_VAL;
        double worstHertz = 0.0;
        for (std::size_t k = 0; k < db.size(); ++k) {
            const double hertz = static_cast<double>(k) * binHertz;
            const double harmonic = std::round(hertz / c.hertz);
            // The window spreads a partial over four bins either side.
            if (harmonic >= 1.0 && std::fabs(hertz - harmonic * c.hertz) <= 6.0 * binHertz) {
                continue;
            }
            if (db[k] > worst) {
                worst = db[k];
                worstHertz = hertz;
            }
        }
        EXPECT_LE(worst, fundamental - 60.0) << "at " << worstHertz << " Hz";
    }
}

struct ShippedClip {
    std::string name;
    json description;
    std::vector<float> samples;
};

std::vector<ShippedClip> ShippedClips() {
    std::vector<ShippedClip> clips;
    const std::filesystem::path dir = platform::Assets::DefaultContentDir() / "audio";
    for (const char* name :
         {"click", "grab_rune", "lose_star", "win", "lose", "main_music", "boss_music"}) {
        std::ifstream file(dir / (std::string(name) + ".json"));
        ShippedClip clip{name, json::parse(file), {}};
        clip.samples = RenderOrFail(clip.description);
        clips.push_back(std::move(clip));
    }
    return clips;
}

// No clip wastes headroom on DC, none is clipped, and a loop runs into its start with no
// larger step than it has anywhere else.
TEST(CleanVoicesTest, EveryShippedClipIsDcFreeUnclippedAndSeamless) {
    for (const ShippedClip& clip : ShippedClips()) {
        SCOPED_TRACE(clip.name);
        ASSERT_FALSE(clip.samples.empty());
        EXPECT_LT(std::fabs(sound_measure::Dc(clip.samples)), 0.001);
        EXPECT_LT(sound_measure::SamplePeak(clip.samples), 0.99);
        if (clip.description.value("loop", false)) {
            const double seam = std::fabs(clip.samples.front() - clip.samples.back());
            EXPECT_LE(seam, sound_measure::LargestStep(clip.samples, 1, clip.samples.size()));
        } else {
            EXPECT_LT(std::fabs(clip.samples.back()), 1e-3);
            EXPECT_LT(std::fabs(clip.samples.front()), 1e-3);
        }
    }
}

}  // namespace
