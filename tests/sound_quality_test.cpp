// How the game's sounds sound, by the numbers: clean voices, no DC, a mix at its loudness
// target with headroom, read with a BS.1770 meter.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/assets.h"
#include "platform/sdl/clip_synthesizer.h"
#include "tools/game_sound.h"
#include "tools/offline_mix.h"
#include "tools/sound_measure.h"
#include "tools/sound_plan.h"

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
    for (const char* name : {"click", "grab_rune", "lose_star", "win", "lose", "main_music",
                             "boss_music", "menu_music"}) {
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

// ---- The mix: loudness from a BS.1770 meter ----------------------------------------------

class SoundMixTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        clips_ = new std::map<std::string, sound_plan::Clip>(
            sound_plan::LoadClips(platform::Assets::DefaultContentDir() / "audio"));
    }
    static void TearDownTestSuite() {
        delete clips_;
        clips_ = nullptr;
    }
    static const sound_plan::Clip& Clip(const std::string& name) { return clips_->at(name); }

    static std::map<std::string, sound_plan::Clip>* clips_;
};

std::map<std::string, sound_plan::Clip>* SoundMixTest::clips_ = nullptr;

const char* const kEffects[] = {"click", "grab_rune", "lose_star", "win", "lose"};
const char* const kThemes[] = {"main_music", "boss_music", "menu_music"};

// A minute of play, theme and effects, integrates to -18 LUFS within 1 LU, and peaks under
// -1 dBFS.
TEST_F(SoundMixTest, APlayedLevelSitsAtTheLoudnessTarget) {
    for (const bool boss : {false, true}) {
        SCOPED_TRACE(boss ? "boss level" : "level");
        const std::vector<float> mix = sound_plan::RenderLevel(*clips_, boss, 60.0);
        sound_measure::StereoMeter meter(kRate);
        meter.Add(mix);
        EXPECT_NEAR(meter.Integrated(), -18.0, 1.0);
        EXPECT_LE(meter.TruePeakDb(), -1.0);
    }
}

// The game itself, as the built-in player plays level 0 and the boss level 3 (and the level
// after each): its first minute integrates to -18 LUFS within 1 LU and keeps 1 dB of true-peak
// headroom, and the boss level brings the boss theme.
TEST_F(SoundMixTest, TheGamesOwnLevelsSitAtTheLoudnessTarget) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() /
                                       ("greyhide_game_sound_" + std::to_string(::getpid()));
    for (const int first : {0, 3}) {
        SCOPED_TRACE("level " + std::to_string(first));
        std::filesystem::remove_all(data);
        const auto events = game_sound::PlayLevels(*clips_, first, first + 1, data);
        sound_measure::StereoMeter meter(kRate);
        meter.Add(game_sound::Render(*clips_, events, 60.0));
        EXPECT_NEAR(meter.Integrated(), -18.0, 1.0);
        EXPECT_LE(meter.TruePeakDb(), -1.0);
        const bool boss = std::any_of(events.begin(), events.end(), [](const auto& event) {
            return event.start && event.clip == "boss_music";
        });
        EXPECT_EQ(boss, first == 3);
    }
    std::filesystem::remove_all(data);
}

// The menus' theme, which plays alone, sits within 1 LU of the play mix, so moving between the
// menus and a level keeps one loudness.
TEST_F(SoundMixTest, TheMenuThemeMatchesThePlayMix) {
    const double menu = sound_plan::ThemeLoudness(Clip("menu_music").samples);
    for (const bool boss : {false, true}) {
        SCOPED_TRACE(boss ? "boss level" : "level");
        sound_measure::StereoMeter meter(kRate);
        meter.Add(sound_plan::RenderLevel(*clips_, boss, 60.0));
        EXPECT_NEAR(menu, meter.Integrated(), 1.0);
    }
}

// Each effect, at the volume the sound manager plays it and over its own length, stands 3 to
// 6 LU above either theme: heard over the music, never blaring.
TEST_F(SoundMixTest, EffectsStandAFewLuAboveTheThemes) {
    for (const char* theme : kThemes) {
        const double themeLoudness = sound_plan::ThemeLoudness(Clip(theme).samples);
        for (const char* effect : kEffects) {
            SCOPED_TRACE(std::string(effect) + " over " + theme);
            const double lift =
                sound_plan::ClipLoudness(Clip(effect).samples, Clip(effect).volume) - themeLoudness;
            EXPECT_GE(lift, 3.0);
            EXPECT_LE(lift, 6.0);
        }
    }
}

// The worst case for headroom: every effect started at eight points across the loudest bar of
// either theme still peaks at -1 dBFS or under.
TEST_F(SoundMixTest, EveryEffectOverTheLoudestBarKeepsHeadroom) {
    const double ceiling = std::pow(10.0, -1.0 / 20.0);
    for (const char* theme : kThemes) {
        const sound_plan::Clip& music = Clip(theme);
        const auto bar =
            static_cast<std::size_t>(4.0 * 60.0 / music.description.value("tempo", 120.0) * kRate);
        std::size_t loudest = 0;
        double loudestPeak = 0.0;
        for (std::size_t start = 0; start + bar <= music.samples.size(); start += bar) {
            const std::vector<float> one(
                music.samples.begin() + static_cast<std::ptrdiff_t>(start),
                music.samples.begin() + static_cast<std::ptrdiff_t>(start + bar));
            if (const double peak = sound_measure::SamplePeak(one); peak > loudestPeak) {
                loudestPeak = peak;
                loudest = start;
            }
        }
        for (const char* effect : kEffects) {
            SCOPED_TRACE(std::string(effect) + " over " + theme);
            const sound_plan::Clip& sound = Clip(effect);
            double worst = 0.0;
            for (int eighth = 0; eighth < 8; ++eighth) {
                offline_mix::OfflineMix mix = sound_plan::NewMix();
                const double at = static_cast<double>(loudest + bar * eighth / 8) / kRate;
                mix.Start(offline_mix::OfflineMix::Player::Music, music.samples, 1.0f, true, 0.0);
                mix.Start(offline_mix::OfflineMix::Player::Effects, sound.samples, sound.volume,
                          false, at);
                const std::vector<float> out =
                    mix.Render(at + static_cast<double>(sound.samples.size()) / kRate);
                worst = std::max(worst, sound_measure::SamplePeak(out));
            }
            EXPECT_LE(worst, ceiling);
        }
    }
}

// ---- The themes and jingles as music ---------------------------------------------------

// The notes of a voice as MIDI numbers (0 for a rest), one per beat-fraction token.
std::vector<std::pair<int, double>> Notes(const json& voice) {
    std::vector<std::pair<int, double>> notes;
    std::istringstream in(voice.value("notes", std::string()));
    std::string token;
    while (in >> token) {
        if (token == "|") {
            continue;
        }
        const auto slash = token.find('/');
        const std::string pitch = token.substr(0, slash);
        const double beats = std::stod(token.substr(slash + 1));
        const auto hertz = ClipSynthesizer::NoteFrequency(pitch.substr(0, pitch.find('>')));
        notes.emplace_back(
            hertz ? static_cast<int>(std::lround(69 + 12 * std::log2(*hertz / 440.0))) : 0, beats);
    }
    return notes;
}

// The tune (the first voice) never repeats a phrase shorter than the whole loop.
TEST(ThemesTest, ThemesVaryAcrossTheirLength) {
    for (const char* theme : kThemes) {
        SCOPED_TRACE(theme);
        std::ifstream file(platform::Assets::DefaultContentDir() / "audio" /
                           (std::string(theme) + ".json"));
        const json description = json::parse(file);
        const auto tune = Notes(description["voices"][0]);
        for (std::size_t period = 1; period < tune.size(); ++period) {
            if (tune.size() % period != 0) {
                continue;
            }
            bool repeats = true;
            for (std::size_t i = period; i < tune.size() && repeats; ++i) {
                repeats = tune[i] == tune[i - period];
            }
            EXPECT_FALSE(repeats) << "the tune repeats every " << period << " notes";
        }
    }
}

// The boss theme is in another key and at another tempo: its bass dwells on another note.
TEST(ThemesTest, TheBossThemeHasItsOwnKeyAndTempo) {
    const auto load = [](const char* name) {
        std::ifstream file(platform::Assets::DefaultContentDir() / "audio" /
                           (std::string(name) + ".json"));
        return json::parse(file);
    };
    const json main = load("main_music");
    const json boss = load("boss_music");
    EXPECT_NE(main.value("tempo", 0.0), boss.value("tempo", 0.0));
    const auto tonic = [](const json& description) {
        // The pitch class the bass (the triangle voice) holds longest.
        std::map<int, double> time;
        for (const json& voice : description["voices"]) {
            if (voice.value("wave", "") == "triangle") {
                for (const auto& [note, beats] : Notes(voice)) {
                    if (note > 0) {
                        time[note % 12] += beats;
                    }
                }
            }
        }
        return std::max_element(time.begin(), time.end(),
                                [](const auto& a, const auto& b) { return a.second < b.second; })
            ->first;
    };
    EXPECT_NE(tonic(main), tonic(boss));
}

// The jingles end on a resolved chord: the last notes of every voice make a major or minor
// triad over its root in the bass.
TEST(ThemesTest, JinglesEndOnATriadOverItsRoot) {
    for (const char* jingle : {"win", "lose"}) {
        SCOPED_TRACE(jingle);
        std::ifstream file(platform::Assets::DefaultContentDir() / "audio" /
                           (std::string(jingle) + ".json"));
        const json description = json::parse(file);
        std::set<int> classes;
        int bass = 1000;
        for (const json& voice : description["voices"]) {
            const auto notes = Notes(voice);
            ASSERT_FALSE(notes.empty());
            ASSERT_GT(notes.back().first, 0) << "a voice ends on a rest";
            classes.insert(notes.back().first % 12);
            bass = std::min(bass, notes.back().first);
        }
        const int root = bass % 12;
        const std::set<int> major{root, (root + 4) % 12, (root + 7) % 12};
        const std::set<int> minor{root, (root + 3) % 12, (root + 7) % 12};
        EXPECT_TRUE(classes == major || classes == minor);
    }
}
