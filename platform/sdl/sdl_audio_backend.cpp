#include "platform/sdl/sdl_audio_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/sdl/clip_synthesizer.h"
#include "platform/sdl/mixer_library.h"
#include "platform/world/audio_source.h"

namespace platform {

namespace {

constexpr int kChannelBlock = 16;
// What the device is opened with: no format changes allowed, SDL converts for the device, and
// the ramps read 16-bit stereo.
constexpr Uint16 kMixerFormat = AUDIO_S16SYS;
// Frames converted at a time to the mixer's format: the whole music at once would need several
// times its size in the converter's room.
constexpr std::size_t kConvertFrames = 16384;
constexpr int kMixerChannels = 2;
// Pitches below this would make minutes-long chunks of a short clip.
constexpr float kMinPitch = 0.1f;
constexpr float kMaxPitch = 4.0f;
// A second start this soon after the first is in the same frame: the first was never heard, so
// it is cut rather than faded (only the second is heard).
constexpr double kSameFrameSeconds = 0.005;
// Time for a fade to reach silence before the mixer halts the channel: the fade, and the
// buffers the device may hold before the fade starts.
constexpr int kHaltAfterMs = static_cast<int>(SdlAudioBackend::kFadeSeconds * 1000) + 50;

float SourceVolume(const AudioSource& source) {
    return source.mute() ? 0.0f : std::clamp(source.volume(), 0.0f, 1.0f);
}

double SecondsSince(std::uint64_t counter) {
    return static_cast<double>(SDL_GetPerformanceCounter() - counter) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// Ramps a stream of 16-bit stereo frames by `ramp`, one step a frame.
template <typename NextGain>
void ScaleFrames(void* stream, int bytes, NextGain next) {
    auto* samples = static_cast<Sint16*>(stream);
    const int frames = bytes / static_cast<int>(2 * sizeof(Sint16));
    for (int i = 0; i < frames; ++i) {
        const float gain = next();
        samples[2 * i] = static_cast<Sint16>(std::lround(samples[2 * i] * gain));
        samples[2 * i + 1] = static_cast<Sint16>(std::lround(samples[2 * i + 1] * gain));
    }
}

// `length` bytes of samples as `spec` describes them, read by `read(to, at, bytes)`, in the
// mixer's format as SDL_mixer's own loading makes them: whole frames, through the same converter.
// At the mixer's rate the conversion (format and channels) treats each frame alone, so it goes a
// block at a time into bytes of the final size; another rate resamples the whole, as the mixer
// does, in the converter's room of len_mult times the clip. Empty on failure.
template <typename Read>
std::vector<std::uint8_t> ConvertForMixer(const SDL_AudioSpec& spec, Uint32 length, Read read) {
    SDL_AudioCVT convert{};
    const int built = SDL_BuildAudioCVT(&convert, spec.format, spec.channels, spec.freq,
                                        kMixerFormat, kMixerChannels, ClipSynthesizer::kSampleRate);
    const Uint32 frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    std::vector<std::uint8_t> mixed;
    if (built < 0 || frameBytes == 0) {
        return mixed;
    }
    const auto whole = static_cast<std::size_t>(length & ~(frameBytes - 1));
    const std::size_t room = static_cast<std::size_t>(std::max(convert.len_mult, 1));
    const std::size_t block =
        spec.freq == ClipSynthesizer::kSampleRate ? kConvertFrames * frameBytes : whole;
    std::vector<std::uint8_t> work(std::min(block, whole) * room);
    mixed.reserve(static_cast<std::size_t>(static_cast<double>(whole) * convert.len_ratio));
    for (std::size_t at = 0; at < whole; at += block) {
        const std::size_t bytes = std::min(block, whole - at);
        if (!read(work.data(), at, bytes)) {
            mixed.clear();
            break;
        }
        convert.buf = work.data();
        convert.len = static_cast<int>(bytes);
        if (built == 0) {
            convert.len_cvt = convert.len;
        } else if (SDL_ConvertAudio(&convert) != 0) {
            mixed.clear();
            break;
        }
        mixed.insert(mixed.end(), work.begin(), work.begin() + convert.len_cvt);
    }
    mixed.shrink_to_fit();
    return mixed;
}

}  // namespace

void SdlAudioBackend::Ramp::GlideTo(float to, double seconds) {
    const float from = current.load();
    const auto frames = static_cast<float>(seconds * ClipSynthesizer::kSampleRate);
    step.store(std::max(std::fabs(to - from) / frames, 1e-6f));
    target.store(to);
}

void SdlAudioBackend::Ramp::Set(float to) {
    target.store(to);
    current.store(to);
}

float SdlAudioBackend::Ramp::Next() {
    const float now = current.load(std::memory_order_relaxed);
    const float goal = target.load(std::memory_order_relaxed);
    if (now == goal) {
        return now;
    }
    const float stride = step.load(std::memory_order_relaxed);
    const float next = now < goal ? std::min(goal, now + stride) : std::max(goal, now - stride);
    current.store(next, std::memory_order_relaxed);
    return next;
}

SdlAudioBackend::SdlAudioBackend(const Assets& assets, std::filesystem::path packagedSounds,
                                 int idleFrames)
    : assets_(assets), packagedSounds_(std::move(packagedSounds)), idleFrames_(idleFrames) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(assets_.contentDir() / "audio", error)) {
        if (entry.path().extension() == ".json") {
            names.push_back(entry.path().stem().string());
        }
    }
    // The music first: it is the longest to make and the first to be asked for.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const bool aMusic = a.find("music") != std::string::npos;
        const bool bMusic = b.find("music") != std::string::npos;
        return aMusic != bMusic ? aMusic : a < b;
    });
    for (const std::string& name : names) {
        preparing_.emplace(name, false);
    }
    queue_.assign(names.begin(), names.end());
}

SdlAudioBackend::~SdlAudioBackend() {
    if (worker_.joinable()) {
        {
            const std::lock_guard lock(mutex_);
            closing_ = true;
        }
        queued_.notify_all();
        worker_.join();
    }
    if (open_) {
        // Quitting mid-note is no cut either: the whole mix fades before the device closes.
        if (MixerLibrary::Instance().playing(-1) > 0) {
            master_.GlideTo(0.0f);
            SDL_Delay(kHaltAfterMs);
        }
        MixerLibrary::Instance().setPostMix(nullptr, nullptr);
        MixerLibrary::Instance().haltChannel(-1);
    }
    streams_.clear();
    for (auto& [name, clip] : clips_) {
        for (auto& [pitch, chunk] : clip.byPitch) {
            if (chunk != nullptr) {
                MixerLibrary::Instance().freeChunk(chunk);
            }
        }
    }
    if (open_) {
        MixerLibrary::Instance().closeAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SdlAudioBackend::Open() {
    if (open_) {
        return true;
    }
    if (const MixerLibrary& mixer = MixerLibrary::Instance(); !mixer.isReady()) {
        Log::Write("Sound off: " + mixer.failure());
        waiting_.clear();
        return false;
    }
    std::string reason;
    open_ = TryOpen(reason);
    if (!open_) {
        // No sound card (a server, CI): play into the dummy driver so that timing still holds.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        std::string dummyReason;
        open_ = TryOpen(dummyReason);
        Log::Write(open_ ? "No audio device (" + reason + "): sound goes to the dummy driver"
                         : "Sound off: " + reason);
    }
    if (!open_) {
        waiting_.clear();
        return false;
    }
    StartPreparing();
    MixerLibrary::Instance().setPostMix(&SdlAudioBackend::ApplyMasterRamp, &master_);
    std::vector<AudioSource*> waiting;
    waiting.swap(waiting_);
    for (AudioSource* source : waiting) {
        Play(*source);
    }
    return true;
}

bool SdlAudioBackend::TryOpen(std::string& reason) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
        return false;
    }
    if (MixerLibrary::Instance().openAudioDevice(ClipSynthesizer::kSampleRate, kMixerFormat,
                                                 kMixerChannels, kBufferFrames, nullptr, 0) == 0) {
        return true;
    }
    reason = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

void SdlAudioBackend::ApplyChannelRamp(int, void* stream, int bytes, void* ramp) {
    ScaleFrames(stream, bytes, [r = static_cast<Ramp*>(ramp)] { return r->Next(); });
}

void SdlAudioBackend::ApplyMasterRamp(void* ramp, std::uint8_t* stream, int bytes) {
    ScaleFrames(stream, bytes, [r = static_cast<Ramp*>(ramp)] { return r->Next(); });
}

Mix_Chunk* SdlAudioBackend::ChunkOf(const std::vector<float>& samples) {
    const std::vector<std::uint8_t> wav = ClipSynthesizer::ToWav(samples);
    return MixerLibrary::Instance().loadWavRw(
        SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
}

std::vector<std::uint8_t> SdlAudioBackend::MixerFormat(std::vector<std::uint8_t> wav) {
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1, &spec,
                       &data, &length) == nullptr) {
        return {};
    }
    wav = {};
    std::vector<std::uint8_t> mixed =
        ConvertForMixer(spec, length, [data](std::uint8_t* to, std::size_t at, std::size_t bytes) {
            std::copy(data + at, data + at + bytes, to);
            return true;
        });
    SDL_FreeWAV(data);
    return mixed;
}

std::filesystem::path SdlAudioBackend::RenderedFile(const std::string& name) const {
    if (packagedSounds_.empty()) {
        return {};
    }
    const auto text = assets_.ReadText("audio/" + name + ".json");
    return text ? packagedSounds_ / ClipSynthesizer::PackagedName(*text) : std::filesystem::path{};
}

std::size_t SdlAudioBackend::RenderedFrames(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t bytes = file.empty() ? 0 : std::filesystem::file_size(file, error);
    if (error || bytes < ClipSynthesizer::kWavHeaderBytes) {
        return 0;
    }
    std::uint8_t header[ClipSynthesizer::kWavHeaderBytes];
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(header), sizeof header);
    if (!in || !ClipSynthesizer::IsWavHeader(header, static_cast<std::size_t>(bytes))) {
        return 0;
    }
    return static_cast<std::size_t>(bytes - ClipSynthesizer::kWavHeaderBytes) / 2;
}

std::vector<std::uint8_t> SdlAudioBackend::MixerFormatOf(const std::filesystem::path& file) {
    const std::size_t frames = RenderedFrames(file);
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(ClipSynthesizer::kWavHeaderBytes));
    if (frames == 0 || !in) {
        return {};
    }
    // As SDL reads a 16-bit PCM WAV: the file's samples as they are.
    SDL_AudioSpec spec{};
    spec.freq = ClipSynthesizer::kSampleRate;
    spec.format = AUDIO_S16LSB;
    spec.channels = 1;
    return ConvertForMixer(spec, static_cast<Uint32>(frames * 2),
                           [&in](std::uint8_t* to, std::size_t, std::size_t bytes) {
                               in.read(reinterpret_cast<char*>(to),
                                       static_cast<std::streamsize>(bytes));
                               return static_cast<bool>(in);
                           });
}

bool SdlAudioBackend::MixerIsAsOpened() {
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    return MixerLibrary::Instance().querySpec(&rate, &format, &channels) != 0 &&
           rate == ClipSynthesizer::kSampleRate && format == kMixerFormat &&
           channels == kMixerChannels;
}

Mix_Chunk* SdlAudioBackend::ChunkOver(std::vector<std::uint8_t>& mixed) {
    if (mixed.empty() || !MixerIsAsOpened()) {
        return nullptr;
    }
    return MixerLibrary::Instance().quickLoadRaw(mixed.data(), static_cast<Uint32>(mixed.size()));
}

const std::filesystem::path& SdlAudioBackend::LongRenderedFile(const std::string& name) {
    if (const auto it = longRendered_.find(name); it != longRendered_.end()) {
        return it->second;
    }
    std::filesystem::path file = RenderedFile(name);
    if (static_cast<double>(RenderedFrames(file)) < kAheadSeconds * ClipSynthesizer::kSampleRate) {
        file.clear();
    }
    return longRendered_.emplace(name, std::move(file)).first->second;
}

std::unique_ptr<MusicStream> SdlAudioBackend::Stream(const AudioSource& source) {
    if (threadless_ || std::lround(std::clamp(source.pitch(), kMinPitch, kMaxPitch) * 100) != 100 ||
        !MixerIsAsOpened()) {
        return nullptr;
    }
    const std::filesystem::path& file = LongRenderedFile(source.clip());
    if (file.empty()) {
        return nullptr;
    }
    if (!streamTable_) {
        streamTable_ = MusicStream::MixerTable();
    }
    return MusicStream::Open(file, RenderedFrames(file), source.loop(), *streamTable_);
}

const SdlAudioBackend::Streaming* SdlAudioBackend::StreamingOn(const Mix_Chunk* carrier) const {
    const auto it = std::find_if(streams_.begin(), streams_.end(), [carrier](const auto& s) {
        return s.stream->carrier() == carrier;
    });
    return it == streams_.end() ? nullptr : &*it;
}

void SdlAudioBackend::FeedStreams() {
    for (auto it = streams_.begin(); it != streams_.end();) {
        if (MixerLibrary::Instance().playing(it->channel) == 0 ||
            MixerLibrary::Instance().getChunk(it->channel) != it->stream->carrier()) {
            it = streams_.erase(it);
            continue;
        }
        it->stream->Fill();
        if (const int dry = it->stream->TakeUnderruns(); dry > 0) {
            Log::Write("Music ran ahead of its file " + std::to_string(dry) +
                       " times: a frame took longer than the read-ahead");
        }
        if (it->stream->finished()) {
            MixerLibrary::Instance().haltChannel(it->channel);
        }
        ++it;
    }
}

void SdlAudioBackend::StartPreparing() {
    try {
        worker_ = std::thread([this] {
            while (PrepareNext(true)) {
            }
        });
    } catch (const std::system_error&) {
        // A build without threads (the browser's) makes one clip a frame, and at once one that
        // is asked for.
        threadless_ = true;
    }
}

void SdlAudioBackend::Poll() {
    if (!open_) {
        return;
    }
    if (threadless_) {
        PrepareNext(false);
    }
    FeedStreams();
    StartWaiting();
    LetGoOfIdleClips();
}

void SdlAudioBackend::Want(const std::string& name) {
    {
        const std::lock_guard lock(mutex_);
        wanted_.insert(name);
        const auto queued = std::find(queue_.begin(), queue_.end(), name);
        if (queued == queue_.begin() && queued != queue_.end()) {
            return;
        }
        if (queued != queue_.end()) {
            queue_.erase(queued);
        } else if (const auto it = preparing_.find(name); it == preparing_.end() || it->second) {
            return;  // unknown, or made and not let go
        }
        queue_.push_front(name);
    }
    queued_.notify_all();
}

bool SdlAudioBackend::Deferred(const std::string& name) const {
    const std::lock_guard lock(mutex_);
    return deferred_.contains(name);
}

bool SdlAudioBackend::Ready(const std::string& name) const {
    if (clips_.contains(name)) {
        return true;
    }
    const std::lock_guard lock(mutex_);
    const auto it = preparing_.find(name);
    return it == preparing_.end() || it->second;
}

bool SdlAudioBackend::holds(std::string_view clip) const {
    return clips_.contains(std::string(clip));
}

bool SdlAudioBackend::PrepareNext(bool wait) {
    std::string name;
    {
        std::unique_lock lock(mutex_);
        while (name.empty()) {
            if (!closing_ && queue_.empty() && wait) {
                queued_.wait(lock, [this] { return closing_ || !queue_.empty(); });
            }
            if (closing_ || queue_.empty()) {
                return false;
            }
            name = std::move(queue_.front());
            queue_.pop_front();
            // Only the music that plays is made: the rest waits until it is wanted. Without
            // threads all is made as before, one clip a frame: making music on demand there
            // would cost the frame that asks.
            if (!threadless_ && !wanted_.contains(name) &&
                static_cast<double>(RenderedFrames(RenderedFile(name))) >=
                    kAheadSeconds * ClipSynthesizer::kSampleRate) {
                deferred_.insert(name);
                name.clear();
            }
        }
    }
    Prepared prepared = Prepare(name);
    const std::lock_guard lock(mutex_);
    if (closing_) {
        return false;
    }
    ready_.insert_or_assign(name, std::move(prepared));
    preparing_[name] = true;
    deferred_.erase(name);
    prepared_.notify_all();
    return true;
}

void SdlAudioBackend::StartWaiting() {
    for (std::size_t i = 0; i < waiting_.size();) {
        AudioSource* source = waiting_[i];
        if (!Ready(source->clip())) {
            ++i;
            continue;
        }
        waiting_.erase(waiting_.begin() + static_cast<std::ptrdiff_t>(i));
        Play(*source);
    }
}

bool SdlAudioBackend::InUse(const std::string& name, const Clip& clip) const {
    const auto holds = [&clip](const Mix_Chunk* chunk) {
        return std::any_of(clip.byPitch.begin(), clip.byPitch.end(),
                           [chunk](const auto& pitched) { return pitched.second == chunk; });
    };
    for (const AudioSource* source : waiting_) {
        if (source->clip() == name) {
            return true;
        }
    }
    for (const auto& [source, voice] : voices_) {
        if (voice.active >= 0 && voice.chunk != nullptr && holds(voice.chunk)) {
            return true;
        }
    }
    // Fading channels too: the chunk is read until the mixer halts them.
    for (std::size_t channel = 0; channel < owned_.size(); ++channel) {
        const int index = static_cast<int>(channel);
        if (MixerLibrary::Instance().playing(index) != 0 &&
            holds(MixerLibrary::Instance().getChunk(index))) {
            return true;
        }
    }
    return false;
}

void SdlAudioBackend::LetGoOfIdleClips() {
    if (threadless_) {
        return;  // made again it would take a whole frame
    }
    for (auto it = clips_.begin(); it != clips_.end();) {
        Clip& clip = it->second;
        if (!clip.rereadable || InUse(it->first, clip)) {
            clip.idleFrames = 0;
            ++it;
            continue;
        }
        if (++clip.idleFrames <= idleFrames_) {
            ++it;
            continue;
        }
        for (auto& [pitch, chunk] : clip.byPitch) {
            MixerLibrary::Instance().freeChunk(chunk);
        }
        {
            const std::lock_guard lock(mutex_);
            preparing_[it->first] = false;
            wanted_.erase(it->first);
            deferred_.insert(it->first);
        }
        it = clips_.erase(it);
    }
}

std::vector<std::uint8_t> SdlAudioBackend::PackagedWav(const std::string& description) const {
    std::vector<std::uint8_t> wav;
    if (!packagedSounds_.empty()) {
        const std::filesystem::path path =
            packagedSounds_ / ClipSynthesizer::PackagedName(description);
        std::error_code error;
        const std::uintmax_t bytes = std::filesystem::file_size(path, error);
        std::ifstream file(path, std::ios::binary);
        // Read at its size: grown a character at a time it would take twice the room.
        if (!error && file) {
            wav.resize(static_cast<std::size_t>(bytes));
            file.read(reinterpret_cast<char*>(wav.data()),
                      static_cast<std::streamsize>(wav.size()));
            wav.resize(static_cast<std::size_t>(file.gcount()));
        }
    }
    return wav;
}

std::vector<float> SdlAudioBackend::ReadSamples(const std::string& name, std::string& problem,
                                                std::vector<std::uint8_t>* file) {
    const std::string path = "audio/" + name + ".json";
    const auto text = assets_.ReadText(path);
    if (!text) {
        problem = "Missing sound: " + path;
        return {};
    }
    std::vector<std::uint8_t> wav = PackagedWav(*text);
    if (auto samples = ClipSynthesizer::FromWav(wav)) {
        if (file != nullptr) {
            *file = std::move(wav);
        }
        return std::move(*samples);
    }
    wav = {};
    std::string error;
    const nlohmann::json description = nlohmann::json::parse(*text, nullptr, false);
    auto rendered = ClipSynthesizer::Render(description, error);
    if (!rendered) {
        problem = "Bad sound " + path + ": " + (description.is_discarded() ? "not JSON" : error);
        return {};
    }
    const std::lock_guard lock(mutex_);
    ++synthesised_;
    return std::move(*rendered);
}

SdlAudioBackend::Prepared SdlAudioBackend::Prepare(const std::string& name) {
    Prepared prepared;
    // Straight from the build's file: the music is never held as samples or whole file bytes.
    if (const std::filesystem::path file = RenderedFile(name);
        static_cast<double>(RenderedFrames(file)) >= kAheadSeconds * ClipSynthesizer::kSampleRate) {
        prepared.mixed = MixerFormatOf(file);
        if (!prepared.mixed.empty()) {
            prepared.rereadable = true;
            return prepared;
        }
    }
    std::vector<std::uint8_t> wav;
    prepared.samples = ReadSamples(name, prepared.problem, &wav);
    if (static_cast<double>(prepared.samples.size()) <
        kAheadSeconds * ClipSynthesizer::kSampleRate) {
        return prepared;
    }
    // Converted from the build's file where the samples came from one, the samples let go
    // first, so the music is not held as samples, file and mixer bytes at once.
    if (wav.empty()) {
        wav = ClipSynthesizer::ToWav(prepared.samples);
    } else {
        prepared.samples = {};
    }
    prepared.mixed = MixerFormat(std::move(wav));
    if (prepared.mixed.empty() && prepared.samples.empty()) {
        // Kept for the chunk made the old way.
        prepared.samples = ReadSamples(name, prepared.problem);
    } else if (!prepared.mixed.empty()) {
        prepared.samples = {};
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
    Clip& clip = clips_[key];
    std::unique_lock lock(mutex_);
    const auto preparing = preparing_.find(key);
    if (preparing == preparing_.end()) {
        // Not in the audio folder: nothing the worker can make.
        Log::Write("Missing sound: audio/" + key + ".json");
        return clip;
    }
    if (!preparing->second) {
        lock.unlock();
        Want(key);
        if (threadless_) {
            PrepareNext(false);
        }
        lock.lock();
    }
    prepared_.wait(lock, [&] { return preparing->second; });
    Prepared prepared = std::move(ready_.at(key));
    ready_.erase(key);
    lock.unlock();
    if (!prepared.problem.empty()) {
        Log::Write(prepared.problem);
    }
    clip.samples = std::move(prepared.samples);
    clip.mixed = std::move(prepared.mixed);
    clip.rereadable = prepared.rereadable;
    return clip;
}

Mix_Chunk* SdlAudioBackend::Chunk(std::string_view name, float pitch) {
    if (!open_) {
        return nullptr;
    }
    Clip& clip = LoadClip(name);
    if (!clip.usable()) {
        return nullptr;
    }
    const int hundredths =
        static_cast<int>(std::lround(std::clamp(pitch, kMinPitch, kMaxPitch) * 100));
    if (auto it = clip.byPitch.find(hundredths); it != clip.byPitch.end()) {
        return it->second;
    }
    Mix_Chunk* chunk = hundredths == 100 ? ChunkOver(clip.mixed) : nullptr;
    if (chunk == nullptr && clip.samples.empty()) {
        std::string problem;
        clip.samples = ReadSamples(std::string(name), problem);
    }
    if (chunk == nullptr && !clip.samples.empty()) {
        chunk = ChunkOf(hundredths == 100
                            ? clip.samples
                            : ClipSynthesizer::Resample(clip.samples, hundredths / 100.0f));
    }
    if (chunk == nullptr) {
        Log::Write("Sound " + std::string(name) + " not loaded: " + Mix_GetError());
    }
    clip.byPitch.emplace(hundredths, chunk);
    return chunk;
}

int SdlAudioBackend::FreeChannel() {
    // A channel no source holds, and silent: one left fading may still be sounding.
    for (std::size_t i = 0; i < owned_.size(); ++i) {
        if (!owned_[i] && MixerLibrary::Instance().playing(static_cast<int>(i)) == 0) {
            owned_[i] = true;
            return static_cast<int>(i);
        }
    }
    const auto first = static_cast<int>(owned_.size());
    const int allocated = MixerLibrary::Instance().allocateChannels(first + kChannelBlock);
    for (int i = first; i < allocated; ++i) {
        channelRamps_.push_back(std::make_unique<Ramp>());
        owned_.push_back(false);
    }
    if (allocated <= first) {
        return -1;
    }
    owned_[static_cast<std::size_t>(first)] = true;
    return first;
}

SdlAudioBackend::Voice& SdlAudioBackend::VoiceOf(const AudioSource& source) {
    Voice& voice = voices_[&source];
    if (voice.channels.empty()) {
        // Two channels: the new clip starts on one while the other fades; a third start within
        // the fade cuts the oldest.
        for (int i = 0; i < 2; ++i) {
            if (const int channel = FreeChannel(); channel >= 0) {
                voice.channels.push_back(channel);
            }
        }
    }
    return voice;
}

void SdlAudioBackend::FadeOut(int channel) {
    if (MixerLibrary::Instance().playing(channel) == 0) {
        return;
    }
    channelRamps_[static_cast<std::size_t>(channel)]->GlideTo(0.0f);
    MixerLibrary::Instance().expireChannel(channel, kHaltAfterMs);
}

void SdlAudioBackend::StartOn(int channel, Mix_Chunk* chunk, const AudioSource& source,
                              MusicStream* stream) {
    Ramp& ramp = *channelRamps_[static_cast<std::size_t>(channel)];
    // Under the mixer's lock, so not one buffer is mixed before the ramp is on the channel.
    SDL_LockAudio();
    MixerLibrary::Instance().haltChannel(channel);
    MixerLibrary::Instance().volume(channel, MIX_MAX_VOLUME);
    ramp.Set(0.0f);
    ramp.GlideTo(SourceVolume(source), kStartSeconds);
    // A stream ends itself: its carrier loops until then.
    if (MixerLibrary::Instance().playChannel(channel, chunk,
                                             source.loop() || stream != nullptr ? -1 : 0) >= 0) {
        // The stream first, so that the ramp scales its clip rather than the carrier's silence.
        if (stream != nullptr) {
            MixerLibrary::Instance().registerEffect(channel, &MusicStream::Apply, nullptr, stream);
        }
        MixerLibrary::Instance().registerEffect(channel, &SdlAudioBackend::ApplyChannelRamp,
                                                nullptr, &ramp);
    }
    SDL_UnlockAudio();
}

void SdlAudioBackend::Play(AudioSource& source) {
    if (!open_) {
        if (std::find(waiting_.begin(), waiting_.end(), &source) == waiting_.end()) {
            waiting_.push_back(&source);
        }
        // Made first once the device opens: the first screen's sound is not kept waiting for
        // the others. A long one the build rendered is streamed and need not be made.
        if (LongRenderedFile(source.clip()).empty()) {
            Want(source.clip());
        }
        return;
    }
    std::unique_ptr<MusicStream> stream = Stream(source);
    if (stream == nullptr && !clips_.contains(source.clip()) && Deferred(source.clip())) {
        // Long and let go, or never made: the worker makes it, and Poll starts it then.
        if (std::find(waiting_.begin(), waiting_.end(), &source) == waiting_.end()) {
            waiting_.push_back(&source);
        }
        Want(source.clip());
        return;
    }
    Voice& voice = VoiceOf(source);
    if (voice.channels.empty()) {
        return;
    }
    const int next =
        voice.active < 0 ? 0 : (voice.active + 1) % static_cast<int>(voice.channels.size());
    if (voice.active >= 0) {
        const int playing = voice.channels[static_cast<std::size_t>(voice.active)];
        if (SecondsSince(voice.startedAt) < kSameFrameSeconds) {
            MixerLibrary::Instance().haltChannel(playing);
        } else {
            FadeOut(playing);
        }
    }
    Mix_Chunk* chunk = stream != nullptr ? stream->carrier() : Chunk(source.clip(), source.pitch());
    voice.chunk = chunk;
    voice.active = chunk == nullptr ? -1 : next;
    if (chunk == nullptr) {
        return;
    }
    voice.startedAt = SDL_GetPerformanceCounter();
    const int channel = voice.channels[static_cast<std::size_t>(next)];
    StartOn(channel, chunk, source, stream.get());
    if (stream != nullptr) {
        streams_.push_back({std::move(stream), channel});
    }
}

void SdlAudioBackend::Stop(AudioSource& source) {
    waiting_.erase(std::remove(waiting_.begin(), waiting_.end(), &source), waiting_.end());
    const auto it = voices_.find(&source);
    if (!open_ || it == voices_.end() || it->second.active < 0) {
        return;
    }
    FadeOut(it->second.channels[static_cast<std::size_t>(it->second.active)]);
    it->second.active = -1;
    it->second.chunk = nullptr;
}

void SdlAudioBackend::Update(AudioSource& source) {
    // Pitch takes effect at the next start: a chunk cannot change speed while it plays.
    const auto it = voices_.find(&source);
    if (open_ && it != voices_.end() && it->second.active >= 0) {
        const int channel = it->second.channels[static_cast<std::size_t>(it->second.active)];
        channelRamps_[static_cast<std::size_t>(channel)]->GlideTo(SourceVolume(source));
    }
}

bool SdlAudioBackend::IsPlaying(const AudioSource& source) const {
    if (std::find(waiting_.begin(), waiting_.end(), &source) != waiting_.end()) {
        return true;
    }
    const auto it = voices_.find(&source);
    if (!open_ || it == voices_.end() || it->second.active < 0) {
        return false;
    }
    const int channel = it->second.channels[static_cast<std::size_t>(it->second.active)];
    if (MixerLibrary::Instance().playing(channel) == 0 ||
        MixerLibrary::Instance().getChunk(channel) != it->second.chunk) {
        return false;
    }
    const Streaming* streaming = StreamingOn(it->second.chunk);
    return streaming == nullptr || !streaming->stream->finished();
}

void SdlAudioBackend::SetMasterVolume(float volume) {
    const float level = std::clamp(volume, 0.0f, 1.0f);
    if (open_) {
        master_.GlideTo(level);
    } else {
        master_.Set(level);
    }
}

void SdlAudioBackend::Release(AudioSource& source) {
    waiting_.erase(std::remove(waiting_.begin(), waiting_.end(), &source), waiting_.end());
    const auto it = voices_.find(&source);
    if (it == voices_.end()) {
        return;
    }
    // What it played fades out (leaving a screen is no cut); the channels go back to the pool.
    for (const int channel : it->second.channels) {
        if (open_) {
            FadeOut(channel);
        }
        owned_[static_cast<std::size_t>(channel)] = false;
    }
    voices_.erase(it);
}

}  // namespace platform
