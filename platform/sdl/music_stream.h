#pragma once
// A long clip the build rendered, played from its file a little ahead of the mixer instead of
// held whole: the main thread reads the file into a ring, and the mixer's thread turns the ring
// into the mixer's format through a channel effect laid over a short silent chunk that loops.

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/sdl/clip_synthesizer.h"

struct Mix_Chunk;

namespace platform {

class MusicStream {
public:
    // A stereo frame in the mixer's format.
    using Frame = std::array<std::int16_t, 2>;
    // Each 16-bit sample of a rendered file (indexed by its bits) as the mixer's converter turns
    // it into a frame: converting the file then costs the mixer's thread a look-up a sample.
    using Table = std::vector<Frame>;
    // Samples read ahead of the mixer: a frame of the game may take this long before the next
    // read without a gap in the sound.
    static constexpr std::size_t kAheadSamples = 2 * ClipSynthesizer::kSampleRate;

    // The table of the mixer's converter from the files' 16-bit mono to 16-bit stereo at the same
    // rate, where it takes each sample alone; empty when it fails.
    static Table MixerTable();
    // Opens `file` (`frames` samples after the header) and reads ahead; nullptr when it cannot
    // be read. `table` outlives the stream.
    static std::unique_ptr<MusicStream> Open(const std::filesystem::path& file, std::size_t frames,
                                             bool loop, const Table& table);
    ~MusicStream();
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;

    // The silent chunk to play on the channel, looping, with Apply as its first effect.
    Mix_Chunk* carrier() const { return carrier_; }
    // Reads ahead as far as the ring has room; on the main thread, once a frame.
    void Fill();
    // Past the end of a clip that does not loop, every sample handed to the mixer.
    bool finished() const { return finished_.load(std::memory_order_acquire); }
    // Times the mixer found the ring empty before the end, since last asked.
    int TakeUnderruns() { return underruns_.exchange(0); }

    // The channel effect: writes the next frames of the clip over the carrier's silence.
    static void Apply(int channel, void* stream, int bytes, void* self);

private:
    MusicStream(std::ifstream file, std::size_t frames, bool loop, const Table& table);
    void Write(Frame* frames, std::size_t count);

    std::ifstream file_;
    const std::size_t frames_;
    const bool loop_;
    const Table& table_;
    std::vector<std::uint8_t> silence_;
    Mix_Chunk* carrier_ = nullptr;
    std::vector<std::uint8_t> ring_;  // 16-bit little-endian samples as in the file
    std::size_t filePosition_ = 0;    // samples read of the clip's current pass
    // Samples put into the ring and taken from it since the start: only the main thread moves
    // the first, only the mixer's the second.
    std::atomic<std::uint64_t> written_{0};
    std::atomic<std::uint64_t> read_{0};
    std::atomic<bool> ended_{false};  // the last sample of a clip that does not loop is written
    std::atomic<bool> finished_{false};
    std::atomic<int> underruns_{0};
};

}  // namespace platform
