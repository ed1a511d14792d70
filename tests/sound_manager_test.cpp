// The screen's sound players: the two effect tables, music switching and the sound slider.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/sound_manager.h"
#include "platform/core/engine.h"
#include "platform/services/settings_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/world/audio_source.h"
#include "play/sound_slider.h"
#include "tests/test_engine.h"

namespace {

using platform::AudioSource;
using platform::Engine;
using Sound = SoundManager::ChooseSound;

// Plays nothing; remembers which clip each source is sounding, as a mixer channel would.
class FakeBackend : public platform::AudioBackend {
public:
    // The entry is keyed by the source's address, so starting a second clip on a source overwrites
    // the first and a source never holds two entries.
    void Play(AudioSource& source) override { sounding[&source] = source.clip(); }
    void Stop(AudioSource& source) override { sounding.erase(&source); }
    void Update(AudioSource&) override {}
    // Playing means having an entry, so no clip runs out by itself here: a started source counts
    // as playing until Stop or Release erases it.
    bool IsPlaying(const AudioSource& source) const override { return sounding.contains(&source); }
    void SetMasterVolume(float) override {}
    void Release(AudioSource& source) override { sounding.erase(&source); }

    // The pointers serve as identity only and are not followed. Tests read the map with
    // operator[], which adds an empty entry for a source that isn't sounding, so any check of the
    // size has to come before such a read.
    std::map<const AudioSource*, std::string> sounding;
};

// Wires a manager by hand to two sources on child objects, one for music and one for effects. The
// backend is set before either source exists.
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.audio().SetBackend(&backend);
        platform::Object& object = engine.CreateObject("SoundManager");
        sound = &object.AddComponent<SoundManager>();
        sound->MusicAudio = &object.CreateChild("MusicAudio").AddComponent<AudioSource>();
        sound->Audio = &object.CreateChild("Audio").AddComponent<AudioSource>();
        sound->Click = "click";
        sound->GrabRune = "grab_rune";
        sound->LoseStar = "lose_star";
        sound->Win = "win";
        sound->Lose = "lose";
        sound->MainMusic = "main_music";
        sound->BossMusic = "boss_music";
    }
    // Detaches the fake while it and the engine are both alive. Members are then destroyed in
    // reverse order of declaration, the engine before the backend.
    void TearDown() override { engine.audio().SetBackend(nullptr); }

    FakeBackend backend;  // outlives the engine's sources
    Engine engine{QuietOptions()};
    SoundManager* sound = nullptr;
};

// One value with the clip expected from each overload of PlaySound. There is a single volume
// because both forms must set the same one.
struct EffectCase {
    int value;
    const char* enumClip;
    const char* intClip;
    float volume;
};

TEST_F(SoundManagerTest, BothTablesSetClipVolumeAndPitchAndStart) {
    // The plain-number form swaps the win and lose jingles.
    const EffectCase cases[] = {{0, "click", "click", 1.0f},
                                {1, "grab_rune", "grab_rune", 0.3f},
                                {2, "lose_star", "lose_star", 1.0f},
                                {3, "win", "lose", 0.3f},
                                {4, "lose", "win", 0.3f}};
    for (const EffectCase& c : cases) {
        SCOPED_TRACE(c.value);
        // An odd pitch is set before each call, since a source already at 1.0 would pass the pitch
        // check even if PlaySound left it alone.
        sound->Audio->SetPitch(1.6f);
        sound->PlaySound(static_cast<Sound>(c.value));
        EXPECT_EQ(sound->Audio->clip(), c.enumClip);
        EXPECT_FLOAT_EQ(sound->Audio->volume(), c.volume);
        EXPECT_EQ(sound->Audio->pitch(), 1.0f);
        EXPECT_EQ(backend.sounding[sound->Audio.Get()], c.enumClip);

        sound->Audio->SetPitch(1.6f);
        // A plain int picks the other overload: 3 gives "lose" here, where the cast value above
        // gave "win".
        sound->PlaySound(c.value);
        EXPECT_EQ(sound->Audio->clip(), c.intClip);
        EXPECT_FLOAT_EQ(sound->Audio->volume(), c.volume);
        EXPECT_EQ(sound->Audio->pitch(), 1.0f);
        EXPECT_EQ(backend.sounding[sound->Audio.Get()], c.intClip);
    }
}

TEST_F(SoundManagerTest, ValuesOutsideTheTablesChangeNothing) {
    sound->PlaySound(Sound::LoseStar);
    sound->Audio->SetPitch(0.8f);
    // Counts the starts so far. Replaying "lose_star" would leave the clip name as it was, and
    // only this count would show it.
    const std::size_t starts = engine.audio().played().size();
    // The nearest values past either end of the table, whose rows run from 0 to 4.
    for (const int value : {5, -1}) {
        sound->PlaySound(value);
        sound->PlaySound(static_cast<Sound>(value));
    }
    EXPECT_EQ(sound->Audio->clip(), "lose_star");
    EXPECT_EQ(sound->Audio->pitch(), 0.8f);
    EXPECT_EQ(engine.audio().played().size(), starts);
}

TEST_F(SoundManagerTest, ASecondEffectCutsTheFirst) {
    sound->PlaySound(Sound::GrabRune);
    sound->PlaySound(Sound::LoseStar);
    // Both effects go through the one Audio source, so the second start replaces the first entry;
    // a source for each effect would leave two.
    EXPECT_EQ(backend.sounding.size(), 1u);
    EXPECT_EQ(backend.sounding[sound->Audio.Get()], "lose_star");
}

TEST_F(SoundManagerTest, MusicStartsStopsAndSwitchesThemes) {
    // PlayMusic takes no clip name and starts whatever the source holds, so the clip is set first.
    // OnBossMusic and OnMainMusic choose their own.
    sound->MusicAudio->SetClip("main_music");
    sound->PlayMusic();
    EXPECT_EQ(backend.sounding[sound->MusicAudio.Get()], "main_music");
    sound->OnBossMusic();
    EXPECT_EQ(backend.sounding[sound->MusicAudio.Get()], "boss_music");
    EXPECT_EQ(engine.audio().played().back().clip, "boss_music");
    sound->OnMainMusic();
    sound->StopMusic();
    EXPECT_EQ(sound->MusicAudio->clip(), "main_music");
    EXPECT_FALSE(sound->MusicAudio->isPlaying());
}

TEST_F(SoundManagerTest, SwitchMusicSilencesWithoutStopping) {
    sound->OnMainMusic();
    const std::size_t starts = engine.audio().played().size();
    sound->SwitchMusic(false);
    EXPECT_EQ(sound->MusicAudio->volume(), 0.0f);
    EXPECT_TRUE(sound->MusicAudio->isPlaying());
    sound->SwitchMusic(true);
    EXPECT_EQ(sound->MusicAudio->volume(), 1.0f);
    EXPECT_EQ(engine.audio().played().size(), starts) << "the music goes on where it is";
}

TEST_F(SoundManagerTest, AuthoredControlsReachTheIntFormAndTheMusicSwitch) {
    const platform::HandlerTable& table = sound->Handlers();
    // The value 3 tells the overloads apart: the int form plays "lose", the enum form would play
    // "win".
    ASSERT_TRUE(table.Call(*sound, "PlaySound", platform::HandlerArg{3}));
    EXPECT_EQ(sound->Audio->clip(), "lose");
    sound->OnMainMusic();
    ASSERT_TRUE(table.Call(*sound, "SwitchMusic", platform::HandlerArg{false}));
    EXPECT_EQ(sound->MusicAudio->volume(), 0.0f);
}

class SoundSliderTest : public ::testing::Test {
protected:
    // A slider under a canvas, left at `start`, counting the changes it reports; the sound
    // slider is added switched off so that each case chooses when it is shown.
    SoundSlider& MakeSlider(float start) {
        platform::Object& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<platform::Canvas>();
        platform::Object& object = canvas.CreateChild("SwitchSound");
        platform::RectTransform::Of(object);
        slider = &object.AddComponent<platform::Slider>();
        // Set without notifying, so the starting position is not counted in reports.
        slider->SetValueWithoutNotify(start);
        slider->onValueChanged().AddListener([this](float) { ++reports; });
        // Being inactive also leaves time to assign Slide before the first showing.
        object.SetActive(false);
        auto& soundSlider = object.AddComponent<SoundSlider>();
        soundSlider.Slide = slider;
        return soundSlider;
    }

    Engine engine{QuietOptions()};
    // Points at the slider made last; it dangles once its canvas is destroyed, until MakeSlider
    // runs again.
    platform::Slider* slider = nullptr;
    int reports = 0;
};

TEST_F(SoundSliderTest, ShowingSetsTheSliderFromTheStoredSwitch) {
    struct Case {
        int stored;  // -1: nothing stored
        float expected;
    };
    // With nothing stored the slider goes to 1. Of the stored values only 1 does so; 2 gives 0, so
    // not every nonzero value means on.
    for (const Case c : {Case{-1, 1.0f}, Case{1, 1.0f}, Case{0, 0.0f}, Case{2, 0.0f}}) {
        SCOPED_TRACE(c.stored);
        engine.settings().DeleteKey("SoundSettings_SaveKey");
        if (c.stored >= 0) {
            engine.settings().SetInt("SoundSettings_SaveKey", c.stored);
        }
        // Starting at 0.5, which no case expects, makes every showing a real change of value.
        SoundSlider& soundSlider = MakeSlider(0.5f);
        reports = 0;
        soundSlider.gameObject().SetActive(true);
        EXPECT_EQ(slider->value(), c.expected);
        EXPECT_EQ(reports, 1) << "the value is reported as a move would be";
        // Takes the slider down with its canvas, so the next round's Find cannot meet an old
        // canvas of the same name.
        engine.DestroyImmediate(*engine.Find("Canvas"));
    }
}

TEST_F(SoundSliderTest, EachShowingReadsTheSwitchAgain) {
    SoundSlider& soundSlider = MakeSlider(0.5f);
    soundSlider.gameObject().SetActive(true);
    EXPECT_EQ(slider->value(), 1.0f);
    soundSlider.gameObject().SetActive(false);
    // Changed while the slider is hidden: a value kept from the first showing would still give 1.
    engine.settings().SetInt("SoundSettings_SaveKey", 0);
    soundSlider.gameObject().SetActive(true);
    EXPECT_EQ(slider->value(), 0.0f);
}

TEST_F(SoundSliderTest, WithoutASliderNothingHappens) {
    platform::Object& object = engine.CreateObject("SoundSlider");
    // Slide stays unset on an active object, and a frame is run over it; the check is that this
    // passes and stores no switch.
    object.AddComponent<SoundSlider>();
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(engine.settings().HasKey("SoundSettings_SaveKey"), false);
}

}  // namespace
