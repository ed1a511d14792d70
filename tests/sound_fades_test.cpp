// Changes of sound recorded through SDL's disk audio driver, as a player's device would get
// them: a stop, a switch of clip, a cut effect, a mute and a volume change all glide, so no
// step in the recording is larger than the tone's own largest step before the change.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "platform/sdl/clip_synthesizer.h"
#include "platform/sdl/sdl_audio_backend.h"
#include "platform/services/standard_services.h"
#include "platform/world/audio_source.h"
#include "tools/sound_measure.h"

namespace {

namespace fs = std::filesystem;

void Wait(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

class SoundFadesTest : public ::testing::Test {
protected:
    SoundFadesTest() {
        fs::create_directories(content_ / "audio");
        // Sines: their steps are small and even, so a cut would stand far above them.
        std::ofstream(content_ / "audio" / "tone.json")
            << R"({"tempo": 60, "length": 2, "loop": true, "voices": [{"wave": "sine",
                 "volume": 0.5, "envelope": {"attack": 0.01, "sustain": 1.0},
                 "notes": "A3/2"}]})";
        std::ofstream(content_ / "audio" / "low.json")
            << R"({"tempo": 60, "voices": [{"wave": "sine", "volume": 0.5,
                 "envelope": {"attack": 0.05, "sustain": 1.0}, "notes": "A2/2"}]})";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", recording_.c_str(), 1);
        platform::EngineOptions options;
        options.echoLogToStderr = false;
        options.services = platform::OpenStandardServices;
        options.contentDir = content_;
        engine_.emplace(options);
        backend_.emplace(engine_->assets());
    }
    ~SoundFadesTest() override {
        engine_->audio().SetBackend(nullptr);
        backend_.reset();
        engine_.reset();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("SDL_DISKAUDIOFILE");
        fs::remove_all(content_);
    }

    // The mono signal of what the device was given, once the device is closed.
    std::vector<float> Recording() {
        engine_->audio().SetBackend(nullptr);
        backend_.reset();
        std::ifstream file(recording_, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(file),
                                      std::istreambuf_iterator<char>()};
        std::vector<float> left(bytes.size() / 4);
        for (std::size_t i = 0; i < left.size(); ++i) {
            std::int16_t value = 0;
            std::memcpy(&value, bytes.data() + 4 * i, sizeof value);
            left[i] = static_cast<float>(value) / 32768.0f;
        }
        // What the device plays once closed: a mix cut as it closes shows as a step here.
        left.push_back(0.0f);
        return left;
    }

    fs::path content_ = fs::temp_directory_path() /
                        ("greyhide_fades_" + std::to_string(::getpid()) + "_" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::string recording_ = (content_ / "recording.raw").string();
    std::optional<platform::Engine> engine_;
    std::optional<platform::SdlAudioBackend> backend_;
};

TEST_F(SoundFadesTest, ChangesGlideWithoutAStep) {
    struct Case {
        const char* what;
        std::function<void(platform::AudioSource&, platform::SdlAudioBackend&)> change;
        // What becomes of the source after the change: destroyed by it, destroyed before the
        // device closes (a screen left), or still playing when the device closes (a quit).
        enum class Source { Destroyed, Released, Playing } source = Source::Released;
        // How many times the tone's steady step the change may show: a replay sounds the tone
        // twice over while the old start fades under the new (a cut would show ~30 times).
        double allowance = 1.1;
    };
    const Case cases[] = {
        {"stop", [](platform::AudioSource& s, platform::SdlAudioBackend&) { s.Stop(); }},
        {"switch",
         [](platform::AudioSource& s, platform::SdlAudioBackend&) {
             s.SetClip("low");
             s.Play();
         }},
        {"replay", [](platform::AudioSource& s, platform::SdlAudioBackend&) { s.Play(); },
         Case::Source::Released, 2.0},
        {"source muted",
         [](platform::AudioSource& s, platform::SdlAudioBackend&) { s.SetMute(true); }},
        {"volume to 0",
         [](platform::AudioSource& s, platform::SdlAudioBackend&) { s.SetVolume(0.0f); }},
        {"master volume to 0",
         [](platform::AudioSource&, platform::SdlAudioBackend& b) { b.SetMasterVolume(0.0f); }},
        {"nothing: the game quits mid-note",
         [](platform::AudioSource&, platform::SdlAudioBackend&) {}},
        {"source destroyed (the screen left)",
         [this](platform::AudioSource& s, platform::SdlAudioBackend&) {
             engine_->DestroyImmediate(s.gameObject());
         },
         Case::Source::Destroyed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!backend_) {
            backend_.emplace(engine_->assets());
        }
        ASSERT_TRUE(backend_->Open());
        engine_->audio().SetBackend(&*backend_);
        auto& source = engine_->CreateObject("Player").AddComponent<platform::AudioSource>();
        source.SetClip("tone");
        source.SetLoop(true);
        source.Play();
        Wait(250);
        c.change(source, *backend_);
        Wait(250);
        if (c.source == Case::Source::Released) {
            engine_->DestroyImmediate(source.gameObject());
        }
        const std::vector<float> recorded = Recording();
        if (c.source == Case::Source::Playing) {
            engine_->DestroyImmediate(source.gameObject());
        }
        // The tone's steady part: from its attack to the change, a fifth of a second in.
        const auto onset = static_cast<std::size_t>(
            std::find_if(recorded.begin(), recorded.end(), [](float s) { return s != 0.0f; }) -
            recorded.begin());
        ASSERT_LT(onset + 44100 / 5, recorded.size());
        const double steady = sound_measure::LargestStep(recorded, onset + 1000, onset + 44100 / 5);
        ASSERT_GT(steady, 0.005);
        EXPECT_LE(sound_measure::LargestStep(recorded, onset, recorded.size()),
                  steady * c.allowance);
    }
}

// The device gets the theme at the loudness the offline mix and the report measure: nothing
// on the way (channel volume, master volume, conversion) adds or takes away level.
TEST_F(SoundFadesTest, TheDevicePlaysAThemeAtItsMeasuredLoudness) {
    fs::copy_file(platform::Assets::DefaultContentDir() / "audio" / "main_music.json",
                  content_ / "audio" / "main_music.json");
    backend_.reset();
    backend_.emplace(engine_->assets());  // one that knows the theme
    ASSERT_TRUE(backend_->Open());
    engine_->audio().SetBackend(&*backend_);
    auto& source = engine_->CreateObject("Music").AddComponent<platform::AudioSource>();
    source.SetClip("main_music");
    source.SetLoop(true);
    source.Play();
    Wait(3500);
    const std::vector<float> recorded = Recording();
    engine_->DestroyImmediate(source.gameObject());
    const auto onset = static_cast<std::size_t>(
        std::find_if(recorded.begin(), recorded.end(), [](float s) { return s != 0.0f; }) -
        recorded.begin());
    constexpr std::size_t kFrames = 3 * 44100;
    ASSERT_LE(onset + kFrames, recorded.size());
    const std::vector<float> played(
        recorded.begin() + static_cast<std::ptrdiff_t>(onset),
        recorded.begin() + static_cast<std::ptrdiff_t>(onset + kFrames));
    std::ifstream file(content_ / "audio" / "main_music.json");
    std::string error;
    const auto clip = platform::ClipSynthesizer::Render(nlohmann::json::parse(file), error);
    ASSERT_TRUE(clip) << error;
    const std::vector<float> offline(clip->begin(), clip->begin() + kFrames);
    sound_measure::StereoMeter device(44100);
    sound_measure::StereoMeter expected(44100);
    device.Add(played);
    expected.Add(offline);
    EXPECT_NEAR(device.Integrated(), expected.Integrated(), 0.1);
}

// The first screen loads before the window (and its sound) exists, and the device opens after
// the first frame: a theme started before either plays from the moment the device opens.
TEST_F(SoundFadesTest, AClipStartedBeforeTheSoundIsReadyPlaysWhenItIs) {
    for (const bool beforeBackend : {true, false}) {
        SCOPED_TRACE(beforeBackend ? "before the backend is set" : "before the device opens");
        if (!backend_) {
            backend_.emplace(engine_->assets());
        }
        if (!beforeBackend) {
            engine_->audio().SetBackend(&*backend_);
        }
        auto& source = engine_->CreateObject("Music").AddComponent<platform::AudioSource>();
        source.SetClip("tone");
        source.SetLoop(true);
        source.Play();
        EXPECT_TRUE(source.isPlaying());
        engine_->audio().SetBackend(&*backend_);
        ASSERT_TRUE(backend_->Open());
        EXPECT_TRUE(source.isPlaying());
        Wait(200);
        const std::vector<float> recorded = Recording();
        engine_->DestroyImmediate(source.gameObject());
        EXPECT_GT(sound_measure::SamplePeak(recorded), 0.4);
    }
}

}  // namespace
