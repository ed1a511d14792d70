/*
 * Turns audio sources into SDL_mixer playback. A clip flows one way: PrepareAll makes it on the
 * worker and leaves it in ready_, LoadClip waits for it and moves it to clips_, Chunk adds a copy
 * for another pitch, and Play starts the result on the channel that ChannelOf reserves for the
 * source. The two threads meet in preparing_, ready_, closing_ and synthesised_, which mutex_
 * guards once the worker runs. clips_, channels_ and freeChannels_ have no lock, because the
 * worker does not touch them; the public playback calls therefore belong on one thread.
 */
#include "platform/sdl/sdl_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/sdl/clip_synthesizer.h"
#include "platform/world/audio_source.h"

namespace platform {

namespace {

constexpr int kChannelBlock = 16;
constexpr int kBufferSamples = 1024;
// Pitches below this would make minutes-long chunks of a short clip.
constexpr float kMinPitch = 0.1f;
constexpr float kMaxPitch = 4.0f;

// Out-of-range volumes are clamped before scaling to the mixer's steps: with MIX_MAX_VOLUME at
// 128, 0.5 gives 64 and 1.7 gives 128.
int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Muting sets the volume to zero and leaves the channel running, so an unmuted source is heard
// from where it has got to, not from its start.
int SourceVolume(const AudioSource& source) {
    return source.mute() ? 0 : MixerVolume(source.volume());
}

}  // namespace

SdlAudioBackend::SdlAudioBackend(const Assets& assets, std::filesystem::path packagedSounds)
    : assets_(assets), packagedSounds_(std::move(packagedSounds)) {
    open_ = OpenDevice();
    if (!open_) {
        return;
    }
    std::vector<std::string> names;
    // With an error code passed in, a missing audio folder gives an empty range here instead of an
    // exception.
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(assets_.contentDir() / "audio", error)) {
        if (entry.path().extension() == ".json") {
            names.push_back(entry.path().stem().string());
        }
    }
    // The music first: it is the longest to make and the first to be asked for.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        // Names containing "music" sort ahead of the rest, and each group is alphabetical: alarm,
        // music_b, music_a becomes music_a, music_b, alarm.
        const bool aMusic = a.find("music") != std::string::npos;
        const bool bMusic = b.find("music") != std::string::npos;
        return aMusic != bMusic ? aMusic : a < b;
    });
    // Filled before the worker starts, so LoadClip can tell a name still being made from one that
    // does not exist. No name is added later, which keeps the iterator LoadClip waits on valid.
    for (const std::string& name : names) {
        preparing_.emplace(name, false);
    }
    try {
        // The thread gets its own copy of the names, so the list is still whole for the handler
        // below.
        worker_ = std::thread(&SdlAudioBackend::PrepareAll, this, names);
    } catch (const std::system_error&) {
        // A build without threads (the browser's): the clips are made here, once, at start.
        PrepareAll(std::move(names));
    }
}

// The order matters: the worker is joined first because it uses the mixer and this object, then
// chunks are freed, and the device closes last. The join lasts until the clip in progress is done,
// as closing_ is looked at between clips.
SdlAudioBackend::~SdlAudioBackend() {
    if (worker_.joinable()) {
        {
            const std::lock_guard lock(mutex_);
            closing_ = true;
        }
        worker_.join();
    }
    for (auto& [name, prepared] : ready_) {
        Mix_FreeChunk(prepared.chunk);
    }
    if (open_) {
        // Channel -1 means every channel, so nothing is still reading the chunks freed below.
        Mix_HaltChannel(-1);
    }
    for (auto& [name, clip] : clips_) {
        for (auto& [pitch, chunk] : clip.byPitch) {
            Mix_FreeChunk(chunk);
        }
    }
    if (open_) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

// Both log lines give the reason of the first attempt, since that one concerns the real device.
bool SdlAudioBackend::OpenDevice() {
    std::string reason;
    if (TryOpen(reason)) {
        return true;
    }
    // No sound card (a server, CI): play into the dummy driver so that timing still holds.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    std::string dummyReason;
    if (TryOpen(dummyReason)) {
        Log::Write("No audio device (" + reason + "): sound goes to the dummy driver");
        return true;
    }
    Log::Write("Sound off: " + reason);
    return false;
}

// A failed attempt leaves the audio subsystem shut again, so the next one starts it afresh and
// picks up a changed driver hint. A successful one holds a subsystem reference that the destructor
// gives back.
bool SdlAudioBackend::TryOpen(std::string& reason) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(ClipSynthesizer::kSampleRate, AUDIO_S16SYS, 2, kBufferSamples) == 0) {
        return true;
    }
    reason = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

// The final 1 has SDL_mixer close the reader. The samples are converted into memory of the chunk's
// own, so `wav` may go away afterwards. The device must be open, as its format decides the
// conversion.
Mix_Chunk* SdlAudioBackend::ChunkOf(const std::vector<std::uint8_t>& wav) {
    return Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
}

void SdlAudioBackend::PrepareAll(std::vector<std::string> names) {
    for (const std::string& name : names) {
        // The slow work is done without the lock, so a caller of LoadClip is not held up by a clip
        // it did not ask for unless that clip is ahead in the queue.
        Prepared prepared = Prepare(name);
        const std::lock_guard lock(mutex_);
        if (closing_) {
            // This clip has not reached ready_, where the destructor would find it, so its chunk
            // is freed here.
            Mix_FreeChunk(prepared.chunk);
            return;
        }
        // A failed clip is entered too, with its problem text, or a caller waiting for it would
        // never wake. Entry and flag change under one lock: whoever sees true also finds the
        // entry.
        ready_.emplace(name, std::move(prepared));
        preparing_[name] = true;
        prepared_.notify_all();
    }
}

SdlAudioBackend::Prepared SdlAudioBackend::Prepare(const std::string& name) {
    Prepared prepared;
    const std::string path = "audio/" + name + ".json";
    const auto text = assets_.ReadText(path);
    if (!text) {
        prepared.problem = "Missing sound: " + path;
        return prepared;
    }
    std::vector<std::uint8_t> wav;
    if (!packagedSounds_.empty()) {
        // The file name is computed from the description's text, not from the clip's name. A file
        // that cannot be opened leaves `wav` empty.
        std::ifstream file(packagedSounds_ / ClipSynthesizer::PackagedName(*text),
                           std::ios::binary);
        wav.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    if (auto samples = ClipSynthesizer::FromWav(wav)) {
        prepared.samples = std::move(*samples);
    } else {
        std::string error;
        // Parsing with exceptions off yields a discarded value for bad JSON; an exception escaping
        // the worker thread would end the program.
        const nlohmann::json description = nlohmann::json::parse(*text, nullptr, false);
        auto rendered = ClipSynthesizer::Render(description, error);
        if (!rendered) {
            prepared.problem =
                "Bad sound " + path + ": " + (description.is_discarded() ? "not JSON" : error);
            return prepared;
        }
        prepared.samples = std::move(*rendered);
        wav = ClipSynthesizer::ToWav(prepared.samples);
        const std::lock_guard lock(mutex_);
        ++synthesised_;
    }
    prepared.chunk = ChunkOf(wav);
    if (prepared.chunk == nullptr) {
        // SDL keeps its error text per thread, so it has to be read here on the worker and carried
        // along in `problem`.
        prepared.problem = "Sound " + name + " not loaded: " + Mix_GetError();
    }
    return prepared;
}

int SdlAudioBackend::synthesised() const {
    const std::lock_guard lock(mutex_);
    return synthesised_;
}

SdlAudioBackend::Clip& SdlAudioBackend::LoadClip(std::string_view name) {
    const std::string key(name);
    if (auto it = clips_.find(key); it != clips_.end()) {
        return it->second;
    }
    // The entry is made before the outcome is known, so a clip that fails stays here empty and is
    // not looked up or logged again. References into an unordered_map survive later insertions.
    Clip& clip = clips_[key];
    std::unique_lock lock(mutex_);
    const auto preparing = preparing_.find(key);
    if (preparing == preparing_.end()) {
        // Not in the audio folder: nothing the worker can make.
        Log::Write("Missing sound: audio/" + key + ".json");
        return clip;
    }
    // Waiting releases the mutex so the worker can go on. The caller blocks for this clip and for
    // those queued ahead of it.
    prepared_.wait(lock, [&] { return preparing->second; });
    // Moving the clip out and erasing its entry hands the chunk over, so the destructor does not
    // meet it in both ready_ and clips_.
    Prepared prepared = std::move(ready_.at(key));
    ready_.erase(key);
    lock.unlock();
    if (!prepared.problem.empty()) {
        Log::Write(prepared.problem);
    }
    clip.samples = std::move(prepared.samples);
    if (clip.samples.empty()) {
        Mix_FreeChunk(prepared.chunk);
    } else {
        // Key 100 is pitch 1.00. A chunk that failed to load is stored as null, and Chunk then
        // returns that null without trying again.
        clip.byPitch.emplace(100, prepared.chunk);
    }
    return clip;
}

// The returned chunk stays owned by the clip and lives until the backend is destroyed; callers
// must not free it.
Mix_Chunk* SdlAudioBackend::Chunk(std::string_view name, float pitch) {
    Clip& clip = LoadClip(name);
    if (clip.samples.empty() || !open_) {
        return nullptr;
    }
    // Rounding to hundredths bounds the copies a clip can gather: 1.234 becomes 123, 0.05 is
    // raised to 10 and 9.0 is cut to 400.
    const int hundredths =
        static_cast<int>(std::lround(std::clamp(pitch, kMinPitch, kMaxPitch) * 100));
    if (auto it = clip.byPitch.find(hundredths); it != clip.byPitch.end()) {
        return it->second;
    }
    const std::vector<float> samples =
        hundredths == 100
            ? clip.samples
            : ClipSynthesizer::Resample(clip.samples, static_cast<float>(hundredths) / 100.0f);
    Mix_Chunk* chunk = ChunkOf(ClipSynthesizer::ToWav(samples));
    if (chunk == nullptr) {
        Log::Write("Sound " + std::string(name) + " not loaded: " + Mix_GetError());
    }
    // A null is remembered as well, so a failed pitch is logged once and not retried.
    clip.byPitch.emplace(hundredths, chunk);
    return chunk;
}

// The source's address is the key, so Release must be called before that address can belong to
// another source.
int SdlAudioBackend::ChannelOf(const AudioSource& source) {
    Channel& channel = channels_[&source];
    if (channel.index >= 0) {
        return channel.index;
    }
    if (freeChannels_.empty()) {
        allocated_ = Mix_AllocateChannels(allocated_ + kChannelBlock);
        // New indices go in from high to low because they are taken from the back: the first block
        // pushes 15 down to 0 and hands out 0 first.
        for (int i = allocated_ - 1; i >= allocated_ - kChannelBlock && i >= 0; --i) {
            freeChannels_.push_back(i);
        }
    }
    channel.index = freeChannels_.back();
    freeChannels_.pop_back();
    return channel.index;
}

void SdlAudioBackend::Play(AudioSource& source) {
    if (!open_) {
        return;
    }
    const int channel = ChannelOf(source);
    // The old sound is halted before Chunk, which may wait for the worker or fail; in either case
    // the old clip does not play on.
    Mix_HaltChannel(channel);
    Mix_Chunk* chunk = Chunk(source.clip(), source.pitch());
    channels_[&source].chunk = chunk;
    if (chunk == nullptr) {
        return;
    }
    // The volume is set before the start, since the channel may still carry the level of its last
    // sound.
    Mix_Volume(channel, SourceVolume(source));
    Mix_PlayChannel(channel, chunk, source.loop() ? -1 : 0);
}

void SdlAudioBackend::Stop(AudioSource& source) {
    if (auto it = channels_.find(&source);
        open_ && it != channels_.end() && it->second.index >= 0) {
        Mix_HaltChannel(it->second.index);
        // The channel stays reserved for the next Play; clearing the chunk is what makes IsPlaying
        // answer false.
        it->second.chunk = nullptr;
    }
}

void SdlAudioBackend::Update(AudioSource& source) {
    // Pitch takes effect at the next start: a chunk cannot change speed while it plays.
    if (auto it = channels_.find(&source);
        open_ && it != channels_.end() && it->second.index >= 0) {
        Mix_Volume(it->second.index, SourceVolume(source));
    }
}

bool SdlAudioBackend::IsPlaying(const AudioSource& source) const {
    const auto it = channels_.find(&source);
    if (!open_ || it == channels_.end() || it->second.index < 0 || it->second.chunk == nullptr) {
        return false;
    }
    // A busy channel is not enough: it must also hold the chunk that Play recorded for this
    // source.
    return Mix_Playing(it->second.index) != 0 && Mix_GetChunk(it->second.index) == it->second.chunk;
}

void SdlAudioBackend::SetMasterVolume(float volume) {
    if (open_) {
        // The master volume multiplies with the channel volumes, so a later Update of a source
        // does not undo it.
        Mix_MasterVolume(MixerVolume(volume));
    }
}

void SdlAudioBackend::Release(AudioSource& source) {
    const auto it = channels_.find(&source);
    if (it == channels_.end()) {
        return;
    }
    if (open_ && it->second.index >= 0) {
        // Halted before it joins the free list, or the next source to take this channel would
        // inherit a running sound.
        Mix_HaltChannel(it->second.index);
        freeChannels_.push_back(it->second.index);
    }
    channels_.erase(it);
}

}  // namespace platform
