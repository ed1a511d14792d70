/*
 * Plays sound effects through one audio source and music through another, so starting an effect
 * does not replace the music clip. Handlers publishes the entry points by name; both PlaySound
 * overloads turn a number into a table row and hand it to PlayEffect. Where a source is missing,
 * the call does nothing.
 */
#include "play/sound_manager.h"

#include <array>

#include "platform/world/audio_source.h"

namespace {

constexpr float kLoud = 1.0f;
constexpr float kSoft = 0.3f;

}  // namespace

const platform::HandlerTable& SoundManager::Handlers() const {
    using platform::Handler;
    // The cast picks the int overload of PlaySound, since the bare name would be ambiguous.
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
    // A negative value converts to a huge unsigned one, so this single comparison rejects both
    // ends of the range.
    const auto index = static_cast<std::size_t>(SoundType);
    if (index < kEffects.size()) {
        PlayEffect(kEffects[index]);
    }
}

void SoundManager::PlaySound(int SoundType) {
    // The last two rows stand the other way round from the enum overload's table: here 3 plays
    // Lose and 4 plays Win. The tables are not interchangeable.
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
    if (Audio == nullptr) {
        return;
    }
    // The row holds a pointer to a member, so the clip name is read from this object at the moment
    // of playing.
    Audio->SetClip(this->*effect.clip);
    Audio->SetVolume(effect.volume);
    Audio->SetPitch(1.0f);
    Audio->Play();
}

void SoundManager::PlayMusic() {
    if (MusicAudio != nullptr) {
        MusicAudio->Play();
    }
}

void SoundManager::StopMusic() {
    if (MusicAudio != nullptr) {
        MusicAudio->Stop();
    }
}

void SoundManager::OnMainMusic() {
    PlayMusicClip(MainMusic);
}

void SoundManager::OnBossMusic() {
    PlayMusicClip(BossMusic);
}

void SoundManager::PlayMusicClip(const std::string& clip) {
    if (MusicAudio != nullptr) {
        MusicAudio->SetClip(clip);
        MusicAudio->Play();
    }
}

void SoundManager::SwitchMusic(bool Enable) {
    if (MusicAudio != nullptr) {
        // Silences by volume alone: the music is neither stopped nor restarted.
        MusicAudio->SetVolume(Enable ? 1.0f : 0.0f);
    }
}
