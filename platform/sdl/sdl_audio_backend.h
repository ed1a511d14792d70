#pragma once
// Sound through SDL_mixer. Every clip of the audio folder is made ready on a worker thread once
// the device opens, after the first frame (without threads, one clip a frame), those asked for
// first, from the file the build rendered it to or, where there is none, synthesised from its
// description, and a long one (the music) also in the mixer's own format, so that starting it
// costs a frame nothing; a clip asked for before it is ready is waited for. A long clip the build
// rendered (the music) plays straight from its file as it goes (MusicStream), so none is held;
// at another pitch it is made only when asked for and let go a while after nothing plays it (with
// threads: without, every clip is made and kept as before). Other pitches are resampled when first
// asked for. Every change of level is a short ramp, never a step: a source that stops or starts
// another clip fades out on a mixer channel of its own while the new one starts on the next, and
// volume, mute and the master volume glide to their values.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/audio.h"
#include "platform/sdl/music_stream.h"

struct Mix_Chunk;

namespace platform {

class Assets;

class SdlAudioBackend final : public AudioBackend {
public:
    // How long a stopped or replaced clip takes to fade out, and a change of volume to glide.
    static constexpr double kFadeSeconds = 0.05;
    // A clip that starts rises from silence over this: a loop's first sample need not be 0.
    static constexpr double kStartSeconds = 0.004;
    // Frames the mixer hands the device at a time: about 12 ms at 44.1 kHz.
    static constexpr int kBufferFrames = 512;
    // Clips at least this long are also converted to the mixer's format ahead, on the worker:
    // converting the music when it starts would take a frame's time and more.
    static constexpr double kAheadSeconds = 1.0;
    // Frames (Polls) a long clip the build rendered is kept once nothing plays it, fades
    // included: a screen that starts the same music just after the last one let it go does not
    // make it again.
    static constexpr int kIdleFrames = 30;

    // Lists the clips; nothing is made or opened before Open, so the first frame is not kept
    // waiting. `packagedSounds`: the folder of the clips the build rendered
    // (ClipSynthesizer::PackagedName); empty for none. `idleFrames`: see kIdleFrames.
    explicit SdlAudioBackend(const Assets& assets, std::filesystem::path packagedSounds = {},
                             int idleFrames = kIdleFrames);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    // Opens the audio device, or the silent dummy one when there is none, starts making the
    // clips ready and starts what was asked to play before (its clips made first). False when
    // not even the dummy device opens; every call then does nothing.
    bool Open();
    // Once a frame: starts sources whose clip has been made since they asked, lets go of long
    // clips nothing has played for a while and, without threads, makes the next clip ready.
    void Poll();
    bool ok() const { return open_; }

    void Play(AudioSource& source) override;
    void Stop(AudioSource& source) override;
    void Update(AudioSource& source) override;
    bool IsPlaying(const AudioSource& source) const override;
    void SetMasterVolume(float volume) override;
    void Release(AudioSource& source) override;

    // The chunk of `clip` at `pitch`, made when first asked for; nullptr when the clip has no
    // usable description (logged once), or before Open.
    Mix_Chunk* Chunk(std::string_view clip, float pitch);
    // Clips synthesised so far because the build had not rendered them, for tests.
    int synthesised() const;
    // Whether the clip is held ready now, for tests.
    bool holds(std::string_view clip) const;

private:
    // A clip that has its mixer bytes keeps no samples (the music would be held twice): they
    // are read again in the rare case they are wanted (another pitch, another mixer format).
    struct Clip {
        std::vector<float> samples;
        std::vector<std::uint8_t> mixed;    // at its own pitch in the mixer's format, or empty
        std::map<int, Mix_Chunk*> byPitch;  // pitch in hundredths
        bool rereadable = false;            // long, and made again from the build's file
        int idleFrames = 0;                 // Polls since something played it
        // Neither: the description is missing or broken.
        bool usable() const { return !samples.empty() || !mixed.empty(); }
    };

    // A level that moves towards its target by `step` a frame; the mixer thread moves it, the
    // main thread sets where to.
    struct Ramp {
        std::atomic<float> target{1.0f};
        std::atomic<float> step{1.0f};
        std::atomic<float> current{1.0f};

        // Glides from where it is to `to` over `seconds`.
        void GlideTo(float to, double seconds = kFadeSeconds);
        void Set(float to);
        float Next();
    };

    // A source's mixer channels: the one it plays on now and the others it left fading.
    struct Voice {
        std::vector<int> channels;
        int active = -1;              // index into channels, or -1 when nothing plays
        Mix_Chunk* chunk = nullptr;   // a stream's carrier when it streams
        std::uint64_t startedAt = 0;  // performance counter
    };

    // A stream and the channel it plays on; it goes once the channel no longer plays it.
    struct Streaming {
        std::unique_ptr<MusicStream> stream;
        int channel = -1;
    };

    // A clip made ready on the worker: its samples and what went wrong (logged by the main
    // thread when the clip is first asked for).
    struct Prepared {
        std::vector<float> samples;
        std::vector<std::uint8_t> mixed;
        std::string problem;
        bool rereadable = false;
    };

    static bool TryOpen(std::string& reason);
    Clip& LoadClip(std::string_view clip);
    Voice& VoiceOf(const AudioSource& source);
    int FreeChannel();
    // Fades the channel out and has the mixer halt it once silent.
    void FadeOut(int channel);
    // `stream`, when given, writes the clip over the chunk (its carrier), which then loops.
    void StartOn(int channel, Mix_Chunk* chunk, const AudioSource& source,
                 MusicStream* stream = nullptr);
    // The build's file of a long clip, played from it as it goes (see Stream); empty for a
    // short clip or one the build did not render.
    const std::filesystem::path& LongRenderedFile(const std::string& name);
    // A stream of the source's clip, or nullptr when it is to be held whole: another pitch,
    // another mixer format, no threads (the browser's build keeps every clip whole), or not long.
    std::unique_ptr<MusicStream> Stream(const AudioSource& source);
    const Streaming* StreamingOn(const Mix_Chunk* carrier) const;
    // Reads ahead for each stream, halts those past their end and drops those that stopped.
    void FeedStreams();
    // The worker, or each frame without threads.
    void StartPreparing();
    // Makes the next clip of the queue ready, waiting for one when `wait`; false when none is
    // left or the backend closes. A long clip the build rendered is passed over until wanted.
    bool PrepareNext(bool wait);
    // Marks `name` wanted and moves it to the front of the queue, putting it back there if it
    // was passed over or let go.
    void Want(const std::string& name);
    // Whether `name` is long and not made yet, so a source asking for it waits for the worker.
    bool Deferred(const std::string& name) const;
    bool Ready(const std::string& name) const;
    void StartWaiting();
    bool InUse(const std::string& name, const Clip& clip) const;
    void LetGoOfIdleClips();
    // The build's file for the clip, or empty when there is none.
    std::filesystem::path RenderedFile(const std::string& name) const;
    // The frames in a file the build rendered; 0 when it is none.
    static std::size_t RenderedFrames(const std::filesystem::path& file);
    // MixerFormat of a file the build rendered, read a block at a time; empty on failure.
    static std::vector<std::uint8_t> MixerFormatOf(const std::filesystem::path& file);
    Prepared Prepare(const std::string& name);
    // The clip's samples, from the build's file (its bytes into `file` when given) or
    // synthesised; empty with `problem` set when its description is missing or broken.
    std::vector<float> ReadSamples(const std::string& name, std::string& problem,
                                   std::vector<std::uint8_t>* file = nullptr);
    // The build's rendering of the clip described by `description`; empty when there is none.
    std::vector<std::uint8_t> PackagedWav(const std::string& description) const;
    static Mix_Chunk* ChunkOf(const std::vector<float>& samples);
    // The WAV's samples in the format the device is opened with (Open's, which it may not
    // change), converted as SDL_mixer converts a loaded WAV; empty on failure.
    static std::vector<std::uint8_t> MixerFormat(std::vector<std::uint8_t> wav);
    // A chunk over `mixed`, which it does not copy, when the mixer has the format it was made
    // for; nullptr otherwise.
    static Mix_Chunk* ChunkOver(std::vector<std::uint8_t>& mixed);
    // Whether the mixer runs in the format clips are converted for ahead.
    static bool MixerIsAsOpened();
    static void ApplyChannelRamp(int channel, void* stream, int bytes, void* ramp);
    static void ApplyMasterRamp(void* ramp, std::uint8_t* stream, int bytes);

    const Assets& assets_;
    const std::filesystem::path packagedSounds_;
    const int idleFrames_;
    bool open_ = false;
    std::unordered_map<std::string, Clip> clips_;
    // Shared with the worker under mutex_: the clips it will make (in turn), those it is to make
    // or has made, those it has made and not yet handed over, and whether it should stop.
    mutable std::mutex mutex_;
    std::condition_variable prepared_;
    std::condition_variable queued_;
    std::deque<std::string> queue_;
    std::unordered_map<std::string, bool> preparing_;  // name, and whether it is ready
    std::unordered_set<std::string> wanted_;
    std::unordered_set<std::string> deferred_;  // long, passed over or let go, not made again yet
    std::unordered_map<std::string, Prepared> ready_;
    int synthesised_ = 0;
    bool closing_ = false;
    std::thread worker_;
    bool threadless_ = false;  // the build has no threads: clips are made a frame at a time
    std::unordered_map<const AudioSource*, Voice> voices_;
    // Sources asked to play before the device opened or before their long clip was made,
    // started when it is.
    std::vector<AudioSource*> waiting_;
    // One ramp per mixer channel, read by the mixer thread through the channel's effect.
    std::vector<std::unique_ptr<Ramp>> channelRamps_;
    std::vector<bool> owned_;  // by channel: whether a source holds it
    std::unordered_map<std::string, std::filesystem::path> longRendered_;
    std::optional<MusicStream::Table> streamTable_;  // made with the first stream
    std::vector<Streaming> streams_;
    Ramp master_;
};

}  // namespace platform
