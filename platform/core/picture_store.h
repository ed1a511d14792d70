#pragma once
// Pictures made at run time (downloaded bytes), named by sprite art keys ("memory:7") that the
// hosts draw like art files. Each is decoded once, when it is added (or checked before, with
// Decode or DecodeInBackground), never while a frame is drawn. Bounded: past its limits the
// oldest are dropped.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/core/decoded_picture.h"
#include "platform/core/picture_header.h"
#include "platform/core/picture_job.h"

namespace platform {

class AppSettings;
class LogSink;
class PictureDecoder;

class PictureStore {
public:
    static constexpr std::string_view kKeyPrefix = "memory:";
    // The app setting that overrides Limits::side.
    static constexpr std::string_view kMaxSideSetting = "web.maxPictureSide";

    struct Limits {
        std::size_t pictures = 32;
        std::size_t bytes = std::size_t{16} << 20;
        // Neither side of a picture may claim more pixels: a tiny file can claim gigabytes.
        int side = 4096;
        // How long a decode away from the frames may take before it is given up.
        std::chrono::milliseconds decodeTime{2000};
    };

    explicit PictureStore(LogSink& log) : PictureStore(log, Limits{}) {}
    PictureStore(LogSink& log, Limits limits) : log_(log), limits_(limits) {}
    // Waits for the decodes still running: they use the decoder.
    ~PictureStore();
    PictureStore(const PictureStore&) = delete;
    PictureStore& operator=(const PictureStore&) = delete;

    // Decodes with `decoder` from now on (and decodes the held pictures that have no pixels
    // yet); nullptr checks headers and structure only. The decoder outlives its use here.
    void SetDecoder(const PictureDecoder* decoder);
    // Reads the side limit from `settings` at every decode, so that later overrides count.
    void ReadLimitsFrom(const AppSettings& settings) { settings_ = &settings; }
    int maxSide() const;

    // The decoded picture `bytes` hold, or nullptr with the reason in `error`: no picture, a
    // side over the limit (refused on the header alone, before any pixel memory), or a body
    // that does not decode whole.
    std::shared_ptr<const DecodedPicture> Decode(std::string_view bytes, std::string& error) const;
    // The same checks, made here; then the decode runs on a thread of its own and is given up
    // after Limits::decodeTime (in a build without threads it runs here). A job that ended at
    // once for a refused picture holds the reason.
    std::shared_ptr<PictureJob> DecodeInBackground(std::string bytes);

    // Keeps the encoded `bytes` and returns their art key; the same bytes again give the same
    // key and count one more use. Empty bytes, or more than the whole budget, give "". Bytes
    // that do not decode are kept too, and their key draws nothing.
    std::string Add(std::string bytes);
    // The same, with the pixels a Decode of these bytes gave.
    std::string Add(std::string bytes, std::shared_ptr<const DecodedPicture> decoded);
    // The bytes an art key names, or nullptr; valid until the next Add or Release.
    const std::string* Find(std::string_view art) const;
    // The decoded picture of a key, or nullptr when it is unknown or did not decode.
    const DecodedPicture* Decoded(std::string_view art) const;
    // Why a known key has no decoded picture; empty otherwise.
    std::string_view Problem(std::string_view art) const;
    // Gives back one use of `art`; the last one frees the picture. Unknown keys are ignored.
    void Release(std::string_view art);

    // Whether `art` names a picture of a store rather than a file.
    static bool IsKey(std::string_view art) { return art.starts_with(kKeyPrefix); }

    std::size_t size() const { return entries_.size(); }
    std::size_t bytes() const { return bytes_; }

private:
    struct Entry {
        std::uint64_t id = 0;
        std::string bytes;
        int uses = 0;
        std::shared_ptr<const DecodedPicture> decoded;
        std::string problem;  // why `decoded` is null
    };
    using Entries = std::vector<Entry>;

    struct Worker {
        std::thread thread;
        std::shared_ptr<PictureJob> job;
    };

    // The header of `bytes` when it passes the size limit and, for SVG, the budget; nullopt
    // with the reason in `error` otherwise.
    std::optional<PictureHeader> Check(std::string_view bytes, std::string& error) const;
    // Joins the decode threads that have ended; all of them, waiting, with `all`.
    void JoinWorkers(bool all);
    Entries::iterator FindEntry(std::string_view art);
    Entries::const_iterator FindEntry(std::string_view art) const;
    // Fills in the entry's pixels, or the reason it has none.
    void DecodeEntry(Entry& entry) const;
    // Drops the oldest pictures until one of `incoming` bytes fits.
    void MakeRoom(std::size_t incoming);
    static std::string KeyOf(std::uint64_t id);

    LogSink& log_;
    Limits limits_;
    const PictureDecoder* decoder_ = nullptr;
    const AppSettings* settings_ = nullptr;
    Entries entries_;  // oldest first
    std::vector<Worker> workers_;
    std::size_t bytes_ = 0;
    std::uint64_t nextId_ = 1;
};

}  // namespace platform
