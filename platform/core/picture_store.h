#pragma once
// Pictures made at run time (downloaded bytes), named by sprite art keys ("memory:7") that the
// hosts draw like art files. Bounded: past its limits the oldest pictures are dropped.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class LogSink;

class PictureStore {
public:
    static constexpr std::string_view kKeyPrefix = "memory:";

    struct Limits {
        std::size_t pictures = 32;
        std::size_t bytes = std::size_t{16} << 20;
    };

    explicit PictureStore(LogSink& log) : PictureStore(log, Limits{}) {}
    PictureStore(LogSink& log, Limits limits) : log_(log), limits_(limits) {}

    // Keeps the encoded `bytes` and returns their art key; the same bytes again give the same
    // key and count one more use. Empty bytes, or more than the whole budget, give "".
    std::string Add(std::string bytes);
    // The bytes an art key names, or nullptr; valid until the next Add or Release.
    const std::string* Find(std::string_view art) const;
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
    };
    using Entries = std::vector<Entry>;

    Entries::iterator FindEntry(std::string_view art);
    Entries::const_iterator FindEntry(std::string_view art) const;
    // Drops the oldest pictures until one of `incoming` bytes fits.
    void MakeRoom(std::size_t incoming);
    static std::string KeyOf(std::uint64_t id);

    LogSink& log_;
    Limits limits_;
    Entries entries_;  // oldest first
    std::size_t bytes_ = 0;
    std::uint64_t nextId_ = 1;
};

}  // namespace platform
