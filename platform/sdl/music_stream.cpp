/*
 * Plays a clip from its file through a ring shared by two threads without a lock. Open reads the
 * first samples before the mixer can see the stream; after that Fill adds samples and advances
 * written_, while Write, reached through Apply, turns them into frames by table and advances
 * read_. Both counters only grow, their difference is what is buffered, and a position modulo
 * kAheadSamples is its place in the ring.
 */
#include "platform/sdl/music_stream.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

#include "platform/sdl/mixer_library.h"

namespace platform {

namespace {

// The carrier's length: one buffer of the device's, so a loop of it is cheap for the mixer.
constexpr std::size_t kCarrierBytes = 512 * sizeof(MusicStream::Frame);
constexpr std::size_t kSampleBytes = 2;

}  // namespace

MusicStream::Table MusicStream::MixerTable() {
    SDL_AudioCVT convert{};
    // Zero would mean no conversion is needed and a negative value an error; mono to stereo needs
    // one, so both count as failure.
    if (SDL_BuildAudioCVT(&convert, AUDIO_S16LSB, 1, ClipSynthesizer::kSampleRate, AUDIO_S16SYS, 2,
                          ClipSynthesizer::kSampleRate) <= 0) {
        return {};
    }
    constexpr std::size_t kValues = 65536;
    // SDL converts in place, so the buffer must have room for the input times len_mult.
    std::vector<std::uint8_t> work(kValues * kSampleBytes *
                                   static_cast<std::size_t>(std::max(convert.len_mult, 1)));
    for (std::size_t bits = 0; bits < kValues; ++bits) {
        // Low byte first, to match AUDIO_S16LSB: 0x1234 is stored as 0x34, 0x12.
        work[kSampleBytes * bits] = static_cast<std::uint8_t>(bits & 0xff);
        work[kSampleBytes * bits + 1] = static_cast<std::uint8_t>(bits >> 8);
    }
    convert.buf = work.data();
    convert.len = static_cast<int>(kValues * kSampleBytes);
    // One frame must come out for each value, 65536 × 4 = 262144 bytes, or indexing by sample
    // would not hold.
    if (SDL_ConvertAudio(&convert) != 0 ||
        static_cast<std::size_t>(convert.len_cvt) != kValues * sizeof(Frame)) {
        return {};
    }
    Table table(kValues);
    std::copy_n(work.data(), kValues * sizeof(Frame),
                reinterpret_cast<std::uint8_t*>(table.data()));
    return table;
}

std::unique_ptr<MusicStream> MusicStream::Open(const std::filesystem::path& file,
                                               std::size_t frames, bool loop, const Table& table) {
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(ClipSynthesizer::kWavHeaderBytes));
    if (!in || frames == 0 || table.empty()) {
        return nullptr;
    }
    std::unique_ptr<MusicStream> stream(new MusicStream(std::move(in), frames, loop, table));
    if (stream->carrier_ == nullptr) {
        return nullptr;
    }
    stream->Fill();
    // Nothing read at all counts as a failed open.
    return stream->written_.load() == 0 ? nullptr : std::move(stream);
}

MusicStream::MusicStream(std::ifstream file, std::size_t frames, bool loop, const Table& table)
    : file_(std::move(file)),
      frames_(frames),
      loop_(loop),
      table_(table),
      silence_(kCarrierBytes),
      ring_(kAheadSamples * kSampleBytes) {
    // The chunk points at silence_ without copying it, so silence_ must outlive the chunk; the
    // destructor frees the chunk before the members go.
    carrier_ = MixerLibrary::Instance().quickLoadRaw(silence_.data(),
                                                     static_cast<Uint32>(silence_.size()));
}

MusicStream::~MusicStream() {
    // Halts a channel still playing the carrier, so the effect is never called after this.
    if (carrier_ != nullptr) {
        MixerLibrary::Instance().freeChunk(carrier_);
    }
}

void MusicStream::Fill() {
    std::uint64_t written = written_.load(std::memory_order_relaxed);
    while (!ended_.load(std::memory_order_relaxed)) {
        const std::uint64_t taken = read_.load(std::memory_order_acquire);
        // With 1000 samples written and 400 taken, 600 are buffered and the room is kAheadSamples
        // - 600.
        const auto room = static_cast<std::size_t>(kAheadSamples - (written - taken));
        if (room == 0) {
            return;
        }
        if (filePosition_ == frames_) {
            if (!loop_) {
                ended_.store(true, std::memory_order_release);
                return;
            }
            file_.seekg(static_cast<std::streamoff>(ClipSynthesizer::kWavHeaderBytes));
            filePosition_ = 0;
        }
        const auto at = static_cast<std::size_t>(written % kAheadSamples);
        // One read stops at the free room, the ring's end or the clip's end, whichever is nearest;
        // the loop then carries on from the ring's start or the clip's.
        const std::size_t count = std::min({room, kAheadSamples - at, frames_ - filePosition_});
        file_.read(reinterpret_cast<char*>(ring_.data() + at * kSampleBytes),
                   static_cast<std::streamsize>(count * kSampleBytes));
        if (!file_) {
            // The file went away under us: what was read plays out, then silence.
            ended_.store(true, std::memory_order_release);
            return;
        }
        filePosition_ += count;
        written += count;
        // Published only after the bytes are in the ring, so the mixer never reads a sample not
        // yet stored.
        written_.store(written, std::memory_order_release);
    }
}

void MusicStream::Write(Frame* frames, std::size_t count) {
    // Loaded before written_: once the end is seen, the final count is seen too. The other way
    // round, samples added in between could be cut off by finished_.
    const bool ended = ended_.load(std::memory_order_acquire);
    const std::uint64_t taken = read_.load(std::memory_order_relaxed);
    const auto ready = static_cast<std::size_t>(written_.load(std::memory_order_acquire) - taken);
    const std::size_t given = std::min(ready, count);
    for (std::size_t i = 0; i < given; ++i) {
        const std::size_t at = static_cast<std::size_t>((taken + i) % kAheadSamples) * kSampleBytes;
        // Bytes 0x34, 0x12 give index 0x1234, whatever the machine's byte order.
        frames[i] = table_[ring_[at] | static_cast<std::size_t>(ring_[at + 1]) << 8];
    }
    std::fill(frames + given, frames + count, Frame{0, 0});
    // Moved only after the samples are copied out, since Fill may overwrite their places from then
    // on.
    read_.store(taken + given, std::memory_order_release);
    if (given < count) {
        // A clip that ends exactly with a buffer finishes one call later: 512 samples asked for by
        // 512 fill the first call, and the second, given none, sets the flag.
        if (ended) {
            finished_.store(true, std::memory_order_release);
        } else {
            underruns_.fetch_add(1, std::memory_order_relaxed);
        }
    }
}

void MusicStream::Apply(int, void* stream, int bytes, void* self) {
    static_cast<MusicStream*>(self)->Write(static_cast<Frame*>(stream),
                                           static_cast<std::size_t>(bytes) / sizeof(Frame));
}

}  // namespace platform
