#pragma once
// A screen's two audio players, music and effects, and the one way game code plays sounds.

#include <string>

#include "platform/core/component.h"
#include "platform/core/component_ref.h"

namespace platform {
class AudioSource;
class ReferenceCheck;
}  // namespace platform

// The two players the screen builder wires.
struct SoundManagerRefs {
    platform::ComponentRef<platform::AudioSource> MusicAudio;
    platform::ComponentRef<platform::AudioSource> Audio;

    void Check(platform::ReferenceCheck& check) const;
};

class SoundManager : public platform::Component, public SoundManagerRefs {
public:
    enum class ChooseSound { Click = 0, GrabRune = 1, LoseStar = 2, Win = 3, Lose = 4 };

    // Clips are sound names under content/audio.
    std::string Click;
    std::string GrabRune;
    std::string LoseStar;
    std::string Win;
    std::string Lose;
    std::string MainMusic;
    std::string BossMusic;

    // Starting an effect cuts the one playing, so effects never overlap.
    void PlaySound(ChooseSound SoundType);
    // For authored controls. Its table swaps 3 and 4: 3 is the lose jingle here.
    void PlaySound(int SoundType);
    void PlayMusic();
    void StopMusic();
    void OnMainMusic();
    void OnBossMusic();
    // Silences or restores the music without stopping it.
    void SwitchMusic(bool Enable);

    void CheckReferences(platform::ReferenceCheck& check) const override { Check(check); }
    const platform::HandlerTable& Handlers() const override;

private:
    struct Effect {
        std::string SoundManager::*clip;
        float volume;
    };

    void PlayEffect(const Effect& effect);
    void PlayMusicClip(const std::string& clip);
};
