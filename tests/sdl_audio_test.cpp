// Sound: clips synthesised from their descriptions, and the SDL_mixer backend on the dummy
// audio driver.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/sdl/clip_synthesizer.h"
#include "platform/sdl/music_stream.h"
#include "platform/sdl/sdl_audio_backend.h"
#include "platform/services/standard_services.h"
#include "platform/world/audio_source.h"

namespace {

using nlohmann::json;
using platform::ClipSynthesizer;

constexpr int kRate = ClipSynthesizer::kSampleRate;

// Returns the loudest sample in [from, to), ignoring sign. The range is cut at the end of the
// clip, and an empty one gives 0, which would pass a check for silence.
float Peak(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    float peak = 0.0f;
    for (std::size_t i = from; i < to && i < samples.size(); ++i) {
        peak = std::max(peak, std::fabs(samples[i]));
    }
    return peak;
}

TEST(ClipSynthesizerTest, NoteNamesGiveEqualTemperedFrequencies) {
    struct Case {
        const char* name;
        double hertz;
    };
    // Pitches are counted in semitones from A4: C4 lies 9 below it, 440 * 2^(-9/12) = 261.626. C#4
    // and Db4 are two spellings of the same pitch.
    for (const Case c : {Case{"A4", 440.0}, Case{"A5", 880.0}, Case{"C4", 261.626},
                         Case{"C#4", 277.183}, Case{"Db4", 277.183}, Case{"Bb1", 58.270}}) {
        const auto frequency = ClipSynthesizer::NoteFrequency(c.name);
        ASSERT_TRUE(frequency) << c.name;
        EXPECT_NEAR(*frequency, c.hertz, 0.01) << c.name;
    }
    // Refused are an empty name, an unknown or lower-case letter, a missing octave, trailing text,
    // and an octave that is negative or has two digits.
    for (const char* bad : {"", "H4", "A", "a4", "A#", "A4x", "A-1", "A10"}) {
        EXPECT_FALSE(ClipSynthesizer::NoteFrequency(bad)) << bad;
    }
}

TEST(ClipSynthesizerTest, LengthFollowsTheNotesOrTheGivenLength) {
    std::string error;
    // Two beats at 120 per minute and a release of 0.1 s.
    const json notes = {
        {"tempo", 120},
        {"voices",
         {{{"wave", "sine"}, {"envelope", {{"release", 0.1}}}, {"notes", "A4/1 -/0.5 E5/0.5"}}}}};
    const auto clip = ClipSynthesizer::Render(notes, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->size(), static_cast<std::size_t>(1.1 * kRate));
    EXPECT_GT(Peak(*clip, 0, kRate / 2), 0.1f);
    // The rest: silent but for the high-pass's tail, 80 dB down.
    EXPECT_LT(Peak(*clip, kRate / 2 + kRate / 10 + 10, kRate * 3 / 4), 1e-4f);

    json fixed = notes;
    fixed["length"] = 8;
    const auto longer = ClipSynthesizer::Render(fixed, error);
    ASSERT_TRUE(longer) << error;
    EXPECT_EQ(longer->size(), static_cast<std::size_t>(4 * kRate));
}

TEST(ClipSynthesizerTest, LoopingClipWrapsItsTailToTheStart) {
    // A note on the last beat rings half a second past the end.
    json description = {{"tempo", 60},
                        {"length", 2},
                        {"voices",
                         {{{"wave", "square"},
                           {"envelope", {{"sustain", 1.0}, {"release", 0.5}}},
                           {"notes", "-/1 C5/1"}}}}};
    std::string error;
    const auto once = ClipSynthesizer::Render(description, error);
    description["loop"] = true;
    const auto looped = ClipSynthesizer::Render(description, error);
    ASSERT_TRUE(once && looped) << error;
    // Looping moves the tail but does not make the clip longer, otherwise the beat would slip at
    // every repeat.
    ASSERT_EQ(once->size(), looped->size());
    // The clip opens with a rest, so its start is silent by itself. In the looped clip the
    // release, which runs from 2 s to 2.5 s, lands on the first half second.
    EXPECT_LT(Peak(*once, 0, kRate / 4), 1e-6f);
    EXPECT_GT(Peak(*looped, 0, kRate / 4), 0.1f);
}

// Found by fuzzing: a looping clip of fixed length rendered every sample of a note far longer
// than the clip (billions of beats), wrapping round without end; such a note rings one clip.
TEST(ClipSynthesizerTest, ALoopingNoteLongerThanItsClipRingsOneClipLength) {
    const json description = {
        {"tempo", 60},
        {"length", 1},
        {"loop", true},
        {"voices",
         {{{"wave", "square"}, {"envelope", {{"sustain", 1.0}}}, {"notes", "C5/444444444440.5"}}}}};
    std::string error;
    const auto clip = ClipSynthesizer::Render(description, error);
    ASSERT_TRUE(clip) << error;
    // One beat at 60 per minute is one second, and the length of the note does not stretch it. The
    // note is heard in the first and the last quarter alike.
    ASSERT_EQ(clip->size(), static_cast<std::size_t>(kRate));
    EXPECT_GT(Peak(*clip, 0, kRate / 4), 0.1f);
    EXPECT_GT(Peak(*clip, kRate * 3 / 4, kRate), 0.1f);
}

// Found by fuzzing: a note after a rest of astronomically many beats begins past the end of a
// clip of fixed length; it is left out, not wrapped to some sample index.
TEST(ClipSynthesizerTest, ANoteThatBeginsPastTheClipIsLeftOut) {
    const json description = {
        {"tempo", 60},
        {"length", 1},
        {"loop", true},
        {"voices",
         {{{"wave", "square"}, {"envelope", {{"sustain", 1.0}}}, {"notes", "-/1e300 A4/1"}}}}};
    std::string error;
    const auto clip = ClipSynthesizer::Render(description, error);
    // Leaving the note out is not an error: rendering succeeds and the clip is silent.
    ASSERT_TRUE(clip) << error;
    EXPECT_LT(Peak(*clip, 0, clip->size()), 1e-6f);
}

TEST(ClipSynthesizerTest, BrokenDescriptionsAreRefusedWithAReason) {
    // This voice is valid, so the cases that use it can only be refused for their tempo or length.
    const json voice = {{"wave", "square"}, {"notes", "A4/1"}};
    struct Case {
        const char* what;
        json description;
    };
    const Case cases[] = {
        {"not an object", json::array()},
        {"no notes", json{{"voices", json::array()}}},
        {"unknown wave", json{{"voices", {{{"wave", "saw"}, {"notes", "A4/1"}}}}}},
        {"note without length", json{{"voices", {{{"notes", "A4"}}}}}},
        {"bad pitch", json{{"voices", {{{"notes", "Q4/1"}}}}}},
        {"zero length", json{{"voices", {{{"notes", "A4/0"}}}}}},
        {"endless length", json{{"length", 4}, {"voices", {{{"notes", "A4/inf"}}}}}},
        {"bad tempo", json{{"tempo", 0}, {"voices", {voice}}}},
        {"too long", json{{"length", 100000}, {"voices", {voice}}}},
        {"wrong type", json{{"tempo", "fast"}, {"voices", {voice}}}},
    };
    for (const Case& c : cases) {
        // A fresh string for every case, so a reason left by an earlier one cannot satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(ClipSynthesizer::Render(c.description, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(ClipSynthesizerTest, ResamplingByPitchChangesTheLength) {
    std::vector<float> ramp(1000);
    for (std::size_t i = 0; i < ramp.size(); ++i) {
        ramp[i] = static_cast<float>(i) / 1000.0f;
    }
    const auto higher = ClipSynthesizer::Resample(ramp, 2.0f);
    ASSERT_EQ(higher.size(), 500u);
    // At pitch 2 output sample i reads input sample 2 * i, so 1000 samples become 500 and sample
    // 100 comes from 200.
    EXPECT_FLOAT_EQ(higher[100], ramp[200]);
    const auto lower = ClipSynthesizer::Resample(ramp, 0.5f);
    ASSERT_EQ(lower.size(), 2000u);
    // At pitch 0.5 sample 201 falls on position 100.5, halfway between two inputs, so it is their
    // mean: (0.100 + 0.101) / 2 = 0.1005.
    EXPECT_NEAR(lower[201], (ramp[100] + ramp[101]) / 2.0f, 1e-6f);
    // A pitch of zero has no finite length, so the result is empty.
    EXPECT_TRUE(ClipSynthesizer::Resample(ramp, 0.0f).empty());
}

TEST(ClipSynthesizerTest, WavHoldsEverySampleAsSixteenBits) {
    const auto wav = ClipSynthesizer::ToWav({0.0f, 1.0f, -1.0f});
    // A header of 44 bytes, then two bytes for each of the three samples.
    ASSERT_EQ(wav.size(), 44u + 6u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    // Samples are stored low byte first, so the second one is in bytes 46 and 47.
    EXPECT_EQ(wav[44 + 2] | (wav[44 + 3] << 8), 32767);
    // The two bytes join to a positive int, 32769. Only the cast to 16 bits turns it into -32767,
    // which also shows that the scale is the same on both sides of zero.
    EXPECT_EQ(static_cast<std::int16_t>(wav[44 + 4] | (wav[44 + 5] << 8)), -32767);
}

TEST(ClipSynthesizerTest, WavReadsBackAsWrittenAndRefusesOtherFiles) {
    const std::vector<float> samples{0.0f, 0.5f, -0.25f, 1.0f, -1.0f};
    const auto back = ClipSynthesizer::FromWav(ClipSynthesizer::ToWav(samples));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Rounding to 16 bits may move a sample, but by no more than one step of 1 / 32767.
        EXPECT_NEAR((*back)[i], samples[i], 1.0f / 32767.0f) << i;
    }
    const std::vector<std::uint8_t> good = ClipSynthesizer::ToWav(samples);
    // Copies the good file and alters a single byte, so each refusal has one cause.
    const auto changed = [&](std::size_t at, std::uint8_t value) {
        std::vector<std::uint8_t> wav = good;
        wav[at] = value;
        return wav;
    };
    // In the standard header byte 22 holds the channel count, 24 the low byte of the sample rate
    // and 34 the bits per sample. The shortened file lacks its last sample, though its header
    // still promises it.
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> refused = {
        {"empty", {}},
        {"cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 2)},
        {"not RIFF", changed(0, 'X')},
        {"stereo", changed(22, 2)},
        {"another rate", changed(24, 0x23)},
        {"eight bits", changed(34, 8)},
    };
    for (const auto& [what, wav] : refused) {
        EXPECT_FALSE(ClipSynthesizer::FromWav(wav)) << what;
    }
}

TEST(ClipSynthesizerTest, PackagedNamesFollowTheDescriptionsText) {
    const std::string a = ClipSynthesizer::PackagedName(R"({"tempo": 60})");
    EXPECT_EQ(a, ClipSynthesizer::PackagedName(R"({"tempo": 60})"));
    EXPECT_NE(a, ClipSynthesizer::PackagedName(R"({"tempo": 61})"));
    // Sixteen characters made from the text, then the extension. The name depends on the text as
    // written, which is why a rendering of an older description is not found.
    EXPECT_EQ(a.size(), 16u + 4u);
    EXPECT_TRUE(a.ends_with(".wav"));
}

// Every sound the game ships: it renders, stays in range, the themes last long enough for a
// level not to hear them come round again and again, and the effects are short.
TEST(ClipSynthesizerTest, ShippedSoundsRender) {
    const std::filesystem::path dir = platform::Assets::DefaultContentDir() / "audio";
    for (const char* name : {"click", "grab_rune", "lose_star", "win", "lose", "main_music",
                             "boss_music", "menu_music"}) {
        SCOPED_TRACE(name);
        std::ifstream file(dir / (std::string(name) + ".json"));
        ASSERT_TRUE(file) << "missing";
        const json description = json::parse(file);
        std::string error;
        const auto clip = ClipSynthesizer::Render(description, error);
        ASSERT_TRUE(clip) << error;
        EXPECT_GT(Peak(*clip, 0, clip->size()), 0.05f);
        const double seconds = static_cast<double>(clip->size()) / kRate;
        if (description.value("loop", false)) {
            EXPECT_GE(seconds, std::string(name) == "main_music" ? 48.0 : 32.0);
            EXPECT_LE(seconds, 120.0);
        } else {
            EXPECT_LE(seconds, 5.0);
        }
    }
}

class SdlAudioBackendTest : public ::testing::Test {
protected:
    // The driver is chosen from the environment when audio is opened, so this must be set before
    // the first backend is made.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }

    SdlAudioBackendTest() {
        std::filesystem::create_directories(content_ / "audio");
        std::ofstream(content_ / "audio" / "beep.json")
            << R"({"tempo": 60, "voices": [{"wave": "sine", "notes": "A4/2"}]})";
        std::ofstream(content_ / "audio" / "broken.json") << "{not json";
        engine_.emplace(Options());
        backend_.emplace(engine_->assets());
        backend_->Open();
        engine_->audio().SetBackend(&*backend_);
        source_ = &engine_->CreateObject("Player").AddComponent<platform::AudioSource>();
    }
    ~SdlAudioBackendTest() override {
        engine_->audio().SetBackend(nullptr);
        backend_.reset();
        engine_.reset();
        std::filesystem::remove_all(content_);
    }
    platform::EngineOptions Options() const {
        platform::EngineOptions options;
        options.echoLogToStderr = false;
        options.services = platform::OpenStandardServices;
        options.contentDir = content_;
        return options;
    }
    // A backend of its own in place of the fixture's, not yet open nor the engine's.
    void ReplaceBackend(std::filesystem::path packagedSounds = {},
                        int idleFrames = platform::SdlAudioBackend::kIdleFrames) {
        engine_->audio().SetBackend(nullptr);
        backend_.reset();
        backend_.emplace(engine_->assets(), std::move(packagedSounds), idleFrames);
    }
    // Polls the backend as frames would until `done` or ten seconds; whether it is done.
    template <class Done>
    bool PollUntil(Done done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            backend_->Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
    int LogLinesMentioning(const std::string& text) {
        const auto& lines = engine_->log().lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const auto& line) {
            return line.find(text) != std::string::npos;
        }));
    }

    // The process id and the test name keep tests that run at the same time out of each other's
    // directories.
    std::filesystem::path content_ =
        std::filesystem::temp_directory_path() /
        ("greyhide_audio_" + std::to_string(::getpid()) + "_" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Optional, so the constructor can write the content files first and the destructor can choose
    // the order of teardown.
    std::optional<platform::Engine> engine_;
    std::optional<platform::SdlAudioBackend> backend_;
    platform::AudioSource* source_ = nullptr;
};

TEST_F(SdlAudioBackendTest, PlaysAndStopsAClip) {
    ASSERT_TRUE(backend_->ok());
    source_->SetClip("beep");
    source_->Play();
    EXPECT_TRUE(source_->isPlaying());
    source_->Stop();
    EXPECT_FALSE(source_->isPlaying());
}

// A clip the build rendered is loaded as it is; one without a rendering (or with a rendering of
// another text) is synthesised.
TEST_F(SdlAudioBackendTest, RenderedClipsAreLoadedInsteadOfSynthesised) {
    const std::filesystem::path rendered = content_ / "rendered";
    std::filesystem::create_directories(rendered);
    std::ifstream description(content_ / "audio" / "beep.json");
    const std::string text{std::istreambuf_iterator<char>(description),
                           std::istreambuf_iterator<char>()};
    constexpr int kFrames = 1000;  // far shorter than the two seconds synthesised
    const std::vector<std::uint8_t> wav =
        ClipSynthesizer::ToWav(std::vector<float>(kFrames, 0.25f));
    std::ofstream(rendered / ClipSynthesizer::PackagedName(text), std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    std::ofstream(rendered / ClipSynthesizer::PackagedName(text + " "), std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    struct Case {
        const char* what;
        std::filesystem::path dir;
        int synthesised;
    };
    for (const Case& c : {Case{"rendered", rendered, 0}, Case{"none", {}, 1},
                          Case{"elsewhere", content_ / "nowhere", 1}}) {
        SCOPED_TRACE(c.what);
        ReplaceBackend(c.dir);
        backend_->Open();
        Mix_Chunk* chunk = backend_->Chunk("beep", 1.0f);
        ASSERT_NE(chunk, nullptr);
        EXPECT_EQ(backend_->synthesised(), c.synthesised);
        int rate = 0;
        Uint16 format = 0;
        int channels = 0;
        ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
        const auto frames =
            chunk->alen / static_cast<Uint32>(channels * SDL_AUDIO_BITSIZE(format) / 8);
        if (rate == kRate) {
            EXPECT_EQ(frames == static_cast<Uint32>(kFrames), c.synthesised == 0) << frames;
        }
    }
    engine_->audio().SetBackend(&*backend_);
}

// A long clip's chunk is converted ahead on the worker; short or long, it holds the very bytes
// SDL_mixer makes of the same WAV when loading it on the spot.
TEST_F(SdlAudioBackendTest, ChunksHoldWhatTheMixerMakesOfTheWav) {
    const std::filesystem::path rendered = content_ / "rendered";
    std::filesystem::create_directories(rendered);
    std::ifstream description(content_ / "audio" / "beep.json");
    const std::string text{std::istreambuf_iterator<char>(description),
                           std::istreambuf_iterator<char>()};
    struct Case {
        const char* what;
        double seconds;
    };
    for (const Case& c : {Case{"short", 0.5 * platform::SdlAudioBackend::kAheadSeconds},
                          Case{"long", 1.5 * platform::SdlAudioBackend::kAheadSeconds}}) {
        SCOPED_TRACE(c.what);
        // Full scale both ways and every step between, where a conversion's rounding shows.
        std::vector<float> samples(static_cast<std::size_t>(c.seconds * kRate));
        for (std::size_t i = 0; i < samples.size(); ++i) {
            samples[i] = static_cast<float>(std::sin(static_cast<double>(i) * 0.37)) *
                         (i % 3 == 0 ? 1.0f : 0.61f);
        }
        const std::vector<std::uint8_t> wav = ClipSynthesizer::ToWav(samples);
        std::ofstream(rendered / ClipSynthesizer::PackagedName(text), std::ios::binary)
            .write(reinterpret_cast<const char*>(wav.data()),
                   static_cast<std::streamsize>(wav.size()));
        ReplaceBackend(rendered);
        ASSERT_TRUE(backend_->Open());
        Mix_Chunk* chunk = backend_->Chunk("beep", 1.0f);
        ASSERT_NE(chunk, nullptr);
        Mix_Chunk* loaded =
            Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        ASSERT_NE(loaded, nullptr);
        ASSERT_EQ(chunk->alen, loaded->alen);
        EXPECT_TRUE(std::equal(chunk->abuf, chunk->abuf + chunk->alen, loaded->abuf));
        EXPECT_EQ(chunk->volume, loaded->volume);
        Mix_FreeChunk(loaded);
        // Another pitch is made from the file's samples, whether or not they were kept.
        const std::optional<std::vector<float>> read = ClipSynthesizer::FromWav(wav);
        ASSERT_TRUE(read);
        const std::vector<float> faster = ClipSynthesizer::Resample(*read, 1.5f);
        const std::vector<std::uint8_t> fasterWav = ClipSynthesizer::ToWav(faster);
        Mix_Chunk* pitched = backend_->Chunk("beep", 1.5f);
        Mix_Chunk* pitchedLoaded = Mix_LoadWAV_RW(
            SDL_RWFromConstMem(fasterWav.data(), static_cast<int>(fasterWav.size())), 1);
        ASSERT_NE(pitched, nullptr);
        ASSERT_NE(pitchedLoaded, nullptr);
        ASSERT_EQ(pitched->alen, pitchedLoaded->alen);
        EXPECT_TRUE(std::equal(pitched->abuf, pitched->abuf + pitched->alen, pitchedLoaded->abuf));
        Mix_FreeChunk(pitchedLoaded);
    }
    engine_->audio().SetBackend(&*backend_);
}

// A long clip the build rendered that cannot stream (another pitch) is held only while played:
// it is let go once nothing has played it for a while; asked for again, its source waits until
// the worker has made it and then plays the same bytes. A clip synthesised here (it could not be
// read again) is kept.
TEST_F(SdlAudioBackendTest, LongRenderedClipsAreHeldOnlyWhilePlayed) {
    const std::filesystem::path rendered = content_ / "rendered";
    std::filesystem::create_directories(rendered);
    std::ifstream description(content_ / "audio" / "beep.json");
    const std::string text{std::istreambuf_iterator<char>(description),
                           std::istreambuf_iterator<char>()};
    std::vector<float> samples(static_cast<std::size_t>(1.5 * kRate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<float>(std::sin(static_cast<double>(i) * 0.05));
    }
    const std::vector<std::uint8_t> wav = ClipSynthesizer::ToWav(samples);
    std::ofstream(rendered / ClipSynthesizer::PackagedName(text), std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    std::ofstream(content_ / "audio" / "tick.json")
        << R"({"tempo": 240, "voices": [{"wave": "sine", "notes": "A5/1"}]})";
    ReplaceBackend(rendered, 3);
    ASSERT_TRUE(backend_->Open());
    engine_->audio().SetBackend(&*backend_);
    constexpr float kPitch = 1.5f;
    const std::vector<std::uint8_t> pitchedWav =
        ClipSynthesizer::ToWav(ClipSynthesizer::Resample(*ClipSynthesizer::FromWav(wav), kPitch));
    Mix_Chunk* loaded = Mix_LoadWAV_RW(
        SDL_RWFromConstMem(pitchedWav.data(), static_cast<int>(pitchedWav.size())), 1);
    ASSERT_NE(loaded, nullptr);
    const auto playsTheFile = [&] {
        Mix_Chunk* chunk = backend_->Chunk("beep", kPitch);
        return chunk != nullptr && chunk->alen == loaded->alen &&
               std::equal(chunk->abuf, chunk->abuf + chunk->alen, loaded->abuf);
    };
    auto& tick = engine_->CreateObject("Tick").AddComponent<platform::AudioSource>();
    tick.SetClip("tick");
    tick.Play();
    tick.Stop();
    ASSERT_TRUE(PollUntil([] { return Mix_Playing(-1) == 0; }));  // its fade is over
    source_->SetClip("beep");
    source_->SetLoop(true);
    source_->SetPitch(kPitch);
    for (const char* round : {"first", "again"}) {
        SCOPED_TRACE(round);
        source_->Play();
        EXPECT_TRUE(source_->isPlaying());
        ASSERT_TRUE(PollUntil([] { return Mix_Playing(-1) > 0; }));
        EXPECT_TRUE(backend_->holds("beep"));
        EXPECT_TRUE(playsTheFile());
        source_->Stop();
        EXPECT_TRUE(PollUntil([&] { return !backend_->holds("beep"); }));
        EXPECT_EQ(Mix_Playing(-1), 0);
    }
    EXPECT_TRUE(backend_->holds("tick"));
    source_->Play();
    EXPECT_TRUE(source_->isPlaying());
    EXPECT_EQ(Mix_Playing(-1), 0);  // started by a Poll once made, never in the frame it asks
    EXPECT_TRUE(PollUntil([] { return Mix_Playing(-1) > 0; }));
    Mix_FreeChunk(loaded);
}

// The beep's description rendered by the build as `samples`, in a folder of rendered clips.
std::filesystem::path WriteRenderedBeep(const std::filesystem::path& content,
                                        const std::vector<float>& samples) {
    const std::filesystem::path rendered = content / "rendered";
    std::filesystem::create_directories(rendered);
    std::ifstream description(content / "audio" / "beep.json");
    const std::string text{std::istreambuf_iterator<char>(description),
                           std::istreambuf_iterator<char>()};
    const std::vector<std::uint8_t> wav = ClipSynthesizer::ToWav(samples);
    std::ofstream(rendered / ClipSynthesizer::PackagedName(text), std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    return rendered / ClipSynthesizer::PackagedName(text);
}

// Full scale both ways and every step between, where a conversion's rounding shows.
std::vector<float> Varied(double seconds) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<float>(std::sin(static_cast<double>(i) * 0.37)) *
                     (i % 3 == 0 ? 1.0f : 0.61f);
    }
    return samples;
}

// A stream hands the mixer the very bytes SDL_mixer makes of the whole file, block after block of
// any size, across the ring's wrap and the clip's loop; one that does not loop ends in silence.
// A stream starved of reads gives silence meanwhile and goes on where it stopped, skipping nothing.
TEST_F(SdlAudioBackendTest, StreamsHandTheMixerWhatItMakesOfTheFile) {
    using platform::MusicStream;
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
    if (rate != kRate || format != AUDIO_S16SYS || channels != 2) {
        GTEST_SKIP() << "the dummy device did not open at the clips' rate and format";
    }
    // Longer than the ring, so reads wrap it.
    const double seconds = 1.25 * MusicStream::kAheadSamples / kRate;
    const std::filesystem::path file = WriteRenderedBeep(content_, Varied(seconds));
    Mix_Chunk* whole = Mix_LoadWAV(file.string().c_str());
    ASSERT_NE(whole, nullptr);
    const std::size_t clipFrames = whole->alen / sizeof(MusicStream::Frame);
    const MusicStream::Table table = MusicStream::MixerTable();
    ASSERT_EQ(table.size(), 65536u);
    struct Case {
        const char* what;
        bool loop;
        std::size_t starvedFrom;  // frames handed out before reads stop for a while; 0: never
    };
    for (const Case& c :
         {Case{"loops", true, 0}, Case{"once", false, 0}, Case{"starved", true, clipFrames / 3}}) {
        SCOPED_TRACE(c.what);
        auto stream = MusicStream::Open(file, clipFrames, c.loop, table);
        ASSERT_NE(stream, nullptr);
        std::vector<MusicStream::Frame> heard;
        std::vector<MusicStream::Frame> block;
        constexpr int kSilentBlocks = 8;
        int silentBlocks = 0;
        for (std::size_t turn = 0; heard.size() < 2 * clipFrames + clipFrames / 2; ++turn) {
            const bool starving =
                c.starvedFrom > 0 && heard.size() >= c.starvedFrom && silentBlocks < kSilentBlocks;
            if (!starving) {
                stream->Fill();
            }
            block.assign(std::array<std::size_t, 3>{512, 77, 1301}[turn % 3], {0, 0});
            MusicStream::Apply(0, block.data(), static_cast<int>(block.size() * sizeof(block[0])),
                               stream.get());
            if (starving) {
                // The ring runs dry within a block: what follows its last sample is the gap.
                const auto heardEnd = std::find_if(block.rbegin(), block.rend(), [](const auto& f) {
                                          return f[0] != 0 || f[1] != 0;
                                      }).base();
                silentBlocks += heardEnd == block.end() ? 0 : 1;
                block.erase(heardEnd, block.end());
            }
            heard.insert(heard.end(), block.begin(), block.end());
        }
        const bool starved = silentBlocks > 0;
        EXPECT_EQ(starved, c.starvedFrom > 0);
        EXPECT_EQ(stream->TakeUnderruns() > 0, c.starvedFrom > 0);
        const auto* expected = reinterpret_cast<const MusicStream::Frame*>(whole->abuf);
        std::size_t mismatches = 0;
        for (std::size_t i = 0; i < heard.size(); ++i) {
            const bool past = !c.loop && i >= clipFrames;
            const MusicStream::Frame want =
                past ? MusicStream::Frame{0, 0} : expected[i % clipFrames];
            mismatches += heard[i] != want ? 1 : 0;
        }
        EXPECT_EQ(mismatches, 0u);
        EXPECT_EQ(stream->finished(), !c.loop);
    }
    Mix_FreeChunk(whole);
}

// A long clip the build rendered plays at once from its file, holding nothing: no wait for the
// worker, no clip kept. A looping one plays until stopped; one that does not loop ends by itself.
TEST_F(SdlAudioBackendTest, LongRenderedClipsStreamWithoutBeingHeld) {
    const std::filesystem::path file =
        WriteRenderedBeep(content_, Varied(1.1 * platform::SdlAudioBackend::kAheadSeconds));
    ReplaceBackend(file.parent_path());
    ASSERT_TRUE(backend_->Open());
    engine_->audio().SetBackend(&*backend_);
    source_->SetClip("beep");
    for (const bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "loops" : "once");
        source_->SetLoop(loop);
        source_->Play();
        EXPECT_GT(Mix_Playing(-1), 0);  // in the frame it asks
        EXPECT_TRUE(source_->isPlaying());
        EXPECT_FALSE(backend_->holds("beep"));
        if (loop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1200));  // past its length
            backend_->Poll();
            EXPECT_TRUE(source_->isPlaying());
            source_->Stop();
        }
        EXPECT_TRUE(PollUntil([&] { return !source_->isPlaying() && Mix_Playing(-1) == 0; }));
        EXPECT_FALSE(backend_->holds("beep"));
    }
}

TEST_F(SdlAudioBackendTest, EachPitchGetsItsOwnChunkOnce) {
    Mix_Chunk* normal = backend_->Chunk("beep", 1.0f);
    Mix_Chunk* higher = backend_->Chunk("beep", 2.0f);
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(higher, nullptr);
    EXPECT_NE(normal, higher);
    // Asking again for the same clip and pitch returns the same chunk, so resampling is done once
    // for each pair.
    EXPECT_EQ(backend_->Chunk("beep", 2.0f), higher);
}

TEST_F(SdlAudioBackendTest, MissingOrBrokenClipsPlayNothingAndAreLoggedOnce) {
    // The first name has no file and the second has one that is not valid JSON. Both end the same
    // way.
    for (const char* clip : {"nowhere", "broken"}) {
        SCOPED_TRACE(clip);
        source_->SetClip(clip);
        source_->Play();
        source_->Play();
        EXPECT_FALSE(source_->isPlaying());
        // Two plays leave one line, so the failure is remembered and a sound that repeats cannot
        // flood the log.
        EXPECT_EQ(LogLinesMentioning(std::string(clip) + ".json"), 1);
    }
}

// Nothing is made before the device opens (after the first frame): a sound asked for before
// then plays once it opens, and the rest are made after it.
TEST_F(SdlAudioBackendTest, ClipsAreMadeOnlyOnceTheDeviceOpens) {
    std::ofstream(content_ / "audio" / "later.json")
        << R"({"tempo": 60, "voices": [{"wave": "square", "notes": "C4/2"}]})";
    ReplaceBackend();
    engine_->audio().SetBackend(&*backend_);
    source_->SetClip("later");
    source_->Play();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(backend_->synthesised(), 0);
    EXPECT_TRUE(source_->isPlaying());
    ASSERT_TRUE(backend_->Open());
    EXPECT_GE(backend_->synthesised(), 1);
    EXPECT_TRUE(source_->isPlaying());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (backend_->synthesised() < 2 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(backend_->synthesised(), 2);  // "later" and "beep"; "broken" makes nothing
}

TEST_F(SdlAudioBackendTest, SourcesPlayOnChannelsOfTheirOwn) {
    auto& other = engine_->CreateObject("Other").AddComponent<platform::AudioSource>();
    source_->SetClip("beep");
    other.SetClip("beep");
    // Looping keeps this source playing however long the checks take.
    other.SetLoop(true);
    source_->Play();
    other.Play();
    // On a shared channel this stop would silence the other source as well.
    source_->Stop();
    EXPECT_FALSE(source_->isPlaying());
    EXPECT_TRUE(other.isPlaying());
    engine_->DestroyImmediate(other.gameObject());
    EXPECT_FALSE(backend_->IsPlaying(*source_));
}

}  // namespace
