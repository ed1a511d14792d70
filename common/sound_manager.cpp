/*
 * Plays a screen's sounds through two separate audio players, one for music and one for effects.
 * Effect requests, by enum or by number, pick a row of clip and volume that PlayEffect loads into
 * the effects player. Music calls act on the other player, so an effect leaves the track alone. A
 * player that is not set makes its calls do nothing.
 */
#include "common/sound_manager.h"

#include <array>

#include "platform/core/reference_check.h"
#include "platform/world/audio_source.h"

namespace {

constexpr float kLoud = 1.0f;
constexpr float kSoft = 0.3f;

}  // namespace

void SoundManagerRefs::Check(platform::ReferenceCheck& check) const {
    check.In("SoundManager").Require("MusicAudio", MusicAudio).Require("Audio", Audio);
}

const platform::HandlerTable& SoundManager::Handlers() const {
    using platform::Handler;
    // Built once and shared by all instances. PlaySound is overloaded, so the cast is needed to
    // pick the int version.
    static const platform::HandlerTable table(
        "SoundManager",
        {Handler("PlayMusic", &SoundManager::PlayMusic),
         Handler("StopMusic", &SoundManager::StopMusic),
         Handler("OnMainMusic", &SoundManager::OnMainMusic),
         Handler("OnBossMusic", &SoundManager::OnBossMusic),
         Handler("SwitchMusic", &SoundManager::SwitchMusic),
         Handler("PlaySound", static_cast<void (SoundManager::*)(int)>(&SoundManager::PlaySound))});
    return table;
}

void SoundManager::PlaySound(ChooseSound SoundType) {
    static constexpr std::array<Effect, 5> kEffects{{
        {&SoundManager::Click, kLoud},
        {&SoundManager::GrabRune, kSoft},
        {&SoundManager::LoseStar, kLoud},
        {&SoundManager::Win, kSoft},
        {&SoundManager::Lose, kSoft},
    }};
    // A negative value wraps to a huge index in this unsigned cast, so the one comparison below
    // rejects both ends.
    const auto index = static_cast<std::size_t>(SoundType);
    if (index < kEffects.size()) {
        PlayEffect(kEffects[index]);
    }
}

// Keep this table apart from the enum one: PlaySound(3) plays Lose, while ChooseSound::Win, also
// 3, plays Win.
void SoundManager::PlaySound(int SoundType) {
    static constexpr std::array<Effect, 5> kEffects{{
        {&SoundManager::Click, kLoud},
        {&SoundManager::GrabRune, kSoft},
        {&SoundManager::LoseStar, kLoud},
        {&SoundManager::Lose, kSoft},
        {&SoundManager::Win, kSoft},
    }};
    if (SoundType >= 0 && static_cast<std::size_t>(SoundType) < kEffects.size()) {
        PlayEffect(kEffects[static_cast<std::size_t>(SoundType)]);
    }
}

void SoundManager::PlayEffect(const Effect& effect) {
    platform::AudioSource* audio = Audio.Get();
    if (audio == nullptr) {
        return;
    }
    audio->SetClip(this->*effect.clip);
    // Volume and pitch are set on each play, so nothing carries over from the previous effect.
    audio->SetVolume(effect.volume);
    audio->SetPitch(1.0f);
    audio->Play();
}

void SoundManager::PlayMusic() {
    if (platform::AudioSource* music = MusicAudio.Get()) {
        music->Play();
    }
}

void SoundManager::StopMusic() {
    if (platform::AudioSource* music = MusicAudio.Get()) {
        music->Stop();
    }
}

void SoundManager::OnMainMusic() {
    PlayMusicClip(MainMusic);
}

void SoundManager::OnBossMusic() {
    PlayMusicClip(BossMusic);
}

void SoundManager::PlayMusicClip(const std::string& clip) {
    if (platform::AudioSource* music = MusicAudio.Get()) {
        music->SetClip(clip);
        music->Play();
    }
}

// Changing clips leaves the volume alone, so muted music stays muted through OnBossMusic.
void SoundManager::SwitchMusic(bool Enable) {
    if (platform::AudioSource* music = MusicAudio.Get()) {
        music->SetVolume(Enable ? 1.0f : 0.0f);
    }
}
