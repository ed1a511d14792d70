#include "platform/sdl/art_disk_cache.h"

#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace platform {

namespace {

constexpr std::array<char, 8> kMagic{'G', 'H', 'A', 'R', 'T', 'P', 'X', '2'};
// How the pixels follow the header: rows, or a plain picture packed.
constexpr std::uint32_t kRows = 0;
constexpr std::uint32_t kPlain = 1;
// Far larger than any window: a damaged header cannot ask for gigabytes.
constexpr std::uint32_t kMaxSide = 8192;

// What a file holds before its pixels (rows of width × 4 bytes, ARGB8888, top first).
struct FileHeader {
    std::array<char, 8> magic = kMagic;
    std::uint32_t rasteriser = 0;  // the SDL_image that made the pixels
    std::uint32_t askedWidth = 0;  // the size asked for
    std::uint32_t askedHeight = 0;
    std::uint32_t width = 0;  // the pixels', which the rasteriser may have rounded
    std::uint32_t height = 0;
    std::uint32_t layout = kRows;
    std::uint64_t sourceHash = 0;
    std::uint64_t sourceSize = 0;
    std::uint64_t pixelsHash = 0;
};

std::uint32_t RasteriserVersion() {
    const SDL_version* linked = IMG_Linked_Version();
    return linked == nullptr ? 0
                             : (std::uint32_t{linked->major} << 16) |
                                   (std::uint32_t{linked->minor} << 8) | linked->patch;
}

std::uint64_t Mix(std::uint64_t lane, std::uint64_t word) {
    return std::rotl(lane ^ (word * 0xff51afd7ed558ccdull), 29) * 0xc4ceb9fe1a85ec53ull;
}

std::size_t RowBytes(int width) {
    return static_cast<std::size_t>(width) * 4;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// A file open for reading, closed when it goes; read through the descriptor, since a stdio
// stream would make a buffer at each open.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const char* path) : descriptor_(::open(path, O_RDONLY | O_CLOEXEC)) {}
    ~ReadOnlyFile() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool open() const { return descriptor_ >= 0; }
    int descriptor() const { return descriptor_; }

    // Up to `bytes` into `into`, fewer only at the end of the file; how many, or -1 on an error.
    std::ptrdiff_t Read(void* into, std::size_t bytes) const {
        std::size_t done = 0;
        while (done < bytes) {
            const ssize_t got = ::read(descriptor_, static_cast<char*>(into) + done, bytes - done);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                return -1;
            }
            if (got == 0) {
                break;
            }
            done += static_cast<std::size_t>(got);
        }
        return static_cast<std::ptrdiff_t>(done);
    }
    // Whether exactly `bytes` are read.
    bool ReadExactly(void* into, std::size_t bytes) const {
        return Read(into, bytes) == static_cast<std::ptrdiff_t>(bytes);
    }
    bool AtEnd() const {
        char past = 0;
        return Read(&past, 1) == 0;
    }

private:
    int descriptor_;
};

// Whether the header describes pixels made from `source` at the size by this rasteriser.
bool Describes(const FileHeader& header, std::string_view source, int width, int height) {
    return header.magic == kMagic && header.rasteriser == RasteriserVersion() &&
           header.askedWidth == static_cast<std::uint32_t>(width) &&
           header.askedHeight == static_cast<std::uint32_t>(height) && header.width > 0 &&
           header.height > 0 && header.width <= kMaxSide && header.height <= kMaxSide &&
           (header.layout == kRows || header.layout == kPlain) &&
           header.sourceSize == source.size() &&
           header.sourceHash == ArtDiskCache::Hash(source.data(), source.size());
}

}  // namespace

std::filesystem::path ArtDiskCache::DefaultDir() {
#if defined(__EMSCRIPTEN__)
    return {};
#else
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg != nullptr && std::filesystem::path(xdg).is_absolute()) {
        return std::filesystem::path(xdg) / "greyhide" / "art";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".cache" / "greyhide" / "art";
    }
    return {};
#endif
}

std::uint64_t ArtDiskCache::Hash(const void* bytes, std::size_t size) {
    const auto* data = static_cast<const unsigned char*>(bytes);
    // Four lanes side by side, so the multiplies of one do not wait for another's.
    std::array<std::uint64_t, 4> lanes{0x9e3779b97f4a7c15ull, 0xbf58476d1ce4e5b9ull,
                                       0x94d049bb133111ebull, 0x2545f4914f6cdd1dull ^ size};
    std::size_t at = 0;
    for (; at + 32 <= size; at += 32) {
        for (std::size_t lane = 0; lane < lanes.size(); ++lane) {
            std::uint64_t word = 0;
            std::memcpy(&word, data + at + lane * 8, 8);
            lanes[lane] = Mix(lanes[lane], word);
        }
    }
    for (std::size_t lane = 0; at < size; at += 8, ++lane) {
        std::uint64_t word = 0;
        std::memcpy(&word, data + at, std::min<std::size_t>(8, size - at));
        lanes[lane] = Mix(lanes[lane], word);
    }
    std::uint64_t hash = lanes[0];
    for (std::size_t lane = 1; lane < lanes.size(); ++lane) {
        hash = Mix(hash, lanes[lane]);
    }
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdull;
    return hash ^ (hash >> 33);
}

std::filesystem::path ArtDiskCache::FileFor(std::string_view source, int width, int height) const {
    std::string file;
    FileFor(source, width, height, file);
    return file;
}

void ArtDiskCache::FileFor(std::string_view source, int width, int height,
                           std::string& file) const {
    // The format is in the name, so a game of another format (an older one run beside it) keeps
    // files of its own rather than each rasterising over the other's.
    char name[64];
    std::snprintf(name, sizeof name, "%016llx-%dx%d.%c.px",
                  static_cast<unsigned long long>(Hash(source.data(), source.size())), width,
                  height, kMagic.back());
    // As `dir_ / name` would join them: one separator between, none added after one.
    file.assign(dir_.native());
    if (!file.empty() && file.back() != std::filesystem::path::preferred_separator) {
        file += std::filesystem::path::preferred_separator;
    }
    file += name;
}

bool ArtDiskCache::ReadWhole(const char* path, std::string& bytes) {
    const ReadOnlyFile file(path);
    struct stat status {};
    if (!file.open() || ::fstat(file.descriptor(), &status) != 0 || S_ISDIR(status.st_mode)) {
        return false;
    }
    // The size now, and room for more should the file grow while it is read.
    std::size_t size = 0;
    bytes.resize(static_cast<std::size_t>(std::max<off_t>(status.st_size, 0)) + 1);
    for (;;) {
        const std::ptrdiff_t got = file.Read(bytes.data() + size, bytes.size() - size);
        if (got < 0) {
            return false;
        }
        size += static_cast<std::size_t>(got);
        if (size < bytes.size()) {
            break;
        }
        bytes.resize(bytes.size() * 2);
    }
    bytes.resize(size);
    return true;
}

SDL_Surface* ArtDiskCache::Load(std::string_view source, int width, int height) const {
    Raster kept = LoadRaster(source, width, height);
    return kept.plain ? kept.plain->Whole() : kept.surface;
}

Raster ArtDiskCache::LoadRaster(std::string_view source, int width, int height) const {
    std::string file;
    return LoadRaster(source, width, height, file);
}

Raster ArtDiskCache::LoadRaster(std::string_view source, int width, int height,
                                std::string& fileName) const {
    if (dir_.empty() || width <= 0 || height <= 0) {
        return {};
    }
    FileFor(source, width, height, fileName);
    const ReadOnlyFile file(fileName.c_str());
    FileHeader header;
    if (!file.open() || !file.ReadExactly(&header, sizeof header) ||
        !Describes(header, source, width, height)) {
        return {};
    }
    const int pixelsWide = static_cast<int>(header.width);
    const int pixelsHigh = static_cast<int>(header.height);
    if (header.layout == kPlain) {
        // A few kilobytes: the colour and the edge, never more than a column and a row.
        const std::size_t most = 3 * 4 + RowBytes(pixelsWide + pixelsHigh);
        std::string packed(most + 1, '\0');
        const std::ptrdiff_t got = file.Read(packed.data(), packed.size());
        packed.resize(static_cast<std::size_t>(std::max<std::ptrdiff_t>(got, 0)));
        if (got < 0 || Hash(packed.data(), packed.size()) != header.pixelsHash) {
            return {};
        }
        return {nullptr, PlainRaster::Unpacked(packed, pixelsWide, pixelsHigh)};
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, pixelsWide, pixelsHigh, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        return {};
    }
    // A surface of 32-bit pixels has rows of exactly width × 4 bytes, one after another.
    const std::size_t bytes = RowBytes(pixelsWide) * static_cast<std::size_t>(pixelsHigh);
    const bool whole = static_cast<std::size_t>(surface->pitch) == RowBytes(pixelsWide) &&
                       file.ReadExactly(surface->pixels, bytes) && file.AtEnd();
    if (!whole || Hash(surface->pixels, bytes) != header.pixelsHash) {
        SDL_FreeSurface(surface);
        return {};
    }
    return {surface, std::nullopt};
}

bool ArtDiskCache::Store(std::string_view source, int width, int height,
                         const SDL_Surface& pixels) const {
    if (dir_.empty() || pixels.format->format != SDL_PIXELFORMAT_ARGB8888 || pixels.w <= 0 ||
        pixels.h <= 0 || static_cast<std::size_t>(pixels.pitch) != RowBytes(pixels.w)) {
        return false;
    }
    if (const std::optional<PlainRaster> plain = PlainRaster::Of(pixels)) {
        return Store(source, width, height, *plain);
    }
    return Write(source, width, height, pixels.w, pixels.h, kRows, pixels.pixels,
                 RowBytes(pixels.w) * static_cast<std::size_t>(pixels.h));
}

bool ArtDiskCache::Store(std::string_view source, int width, int height,
                         const PlainRaster& plain) const {
    const std::string packed = plain.Packed();
    return !dir_.empty() && Write(source, width, height, plain.width(), plain.height(), kPlain,
                                  packed.data(), packed.size());
}

bool ArtDiskCache::Write(std::string_view source, int width, int height, int pixelsWide,
                         int pixelsHigh, std::uint32_t layout, const void* body,
                         std::size_t bytes) const {
    std::error_code error;
    std::filesystem::create_directories(dir_, error);
    const std::filesystem::path target = FileFor(source, width, height);
    // Written aside and moved into place, so no reader (this process or another) sees half.
    std::filesystem::path partial = target;
    partial += ".part" + std::to_string(getpid()) + "-" +
               std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
    FileHeader header;
    header.rasteriser = RasteriserVersion();
    header.askedWidth = static_cast<std::uint32_t>(width);
    header.askedHeight = static_cast<std::uint32_t>(height);
    header.width = static_cast<std::uint32_t>(pixelsWide);
    header.height = static_cast<std::uint32_t>(pixelsHigh);
    header.layout = layout;
    header.sourceHash = Hash(source.data(), source.size());
    header.sourceSize = source.size();
    header.pixelsHash = Hash(body, bytes);
    bool written = false;
    if (File file(std::fopen(partial.c_str(), "wb")); file != nullptr) {
        written = std::fwrite(&header, sizeof header, 1, file.get()) == 1 &&
                  std::fwrite(body, 1, bytes, file.get()) == bytes;
        written = std::fclose(file.release()) == 0 && written;
    }
    if (written) {
        std::filesystem::rename(partial, target, error);
        written = !error;
    }
    if (!written) {
        std::filesystem::remove(partial, error);
    }
    return written;
}

}  // namespace platform
