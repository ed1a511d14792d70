#include "platform/sdl/art_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>
#include <system_error>
#include <thread>

#include "platform/core/decoded_picture.h"
#include "platform/core/log.h"
#include "platform/core/picture_store.h"
#include "platform/sdl/paint_target.h"

namespace platform {

namespace {

// Far larger than any window: keeps a runaway size from asking for gigabytes.
constexpr int kMaxPixels = 8192;
// Enough to rasterise a screen's pictures in a few milliseconds without taking the machine.
constexpr std::size_t kWarmThreads = 6;
// Spare map nodes made at the start, and the most kept: more than the new sizes a level's play
// asks for before the first pictures let go give theirs back.
constexpr std::size_t kSpareNodes = 64;
// Room in a spare node's name: longer than any art file's path.
constexpr std::size_t kNameRoom = 96;

// The rasteriser keeps the picture's proportions and rounds its size up, so a picture can come
// back a pixel wider or taller than asked, that last column or row all but empty; it would show
// as a seam between repeats. Takes the surface.
SDL_Surface* Trimmed(SDL_Surface* surface, int width, int height) {
    const bool over = surface->w == width + 1 || surface->h == height + 1;
    if (!over || surface->w < width || surface->h < height) {
        return surface;
    }
    SDL_Surface* trimmed =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, surface->format->format);
    if (trimmed == nullptr) {
        return surface;
    }
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(surface, nullptr, trimmed, nullptr);
    SDL_FreeSurface(surface);
    return trimmed;
}

// The surface in the layout pictures are uploaded in (as Upload would convert it), so that what
// the disk keeps is what is drawn. Takes the surface.
SDL_Surface* AsArgb(SDL_Surface* surface) {
    if (surface == nullptr || surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
        return surface;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    return converted;
}

// Ready for upload: a plain picture stays compact, or becomes a fill when it is all one opaque
// colour.
PaintTarget::Pixels Prepared(Raster raster) {
    if (!raster.plain) {
        return PaintTarget::PreparePixels(raster.surface, true);
    }
    return PaintTarget::PreparePixels(std::move(*raster.plain));
}

bool Drawable(const Picture& picture) {
    return picture.uniform || picture.texture != nullptr || picture.compact != nullptr;
}

}  // namespace

ArtCache::ArtCache(PaintTarget& paint, std::filesystem::path artDir, const PictureStore& downloads,
                   std::filesystem::path diskDir)
    : paint_(paint), artDir_(std::move(artDir)), downloads_(downloads), disk_(std::move(diskDir)) {
    spareNodes_.reserve(kSpareNodes);
    TopUpSpareNodes();
}

void ArtCache::TopUpSpareNodes() {
    std::map<Key, Entry, KeyLess> made;
    while (spareNodes_.size() < kSpareNodes) {
        std::string name;
        name.reserve(kNameRoom);
        made.emplace(Key{std::move(name), 0, 0}, Entry{});
        spareNodes_.push_back(made.extract(made.begin()));
    }
}

ArtCache::~ArtCache() {
    for (std::unique_ptr<Job>& job : soon_) {
        TakeJob(job, true);
    }
    FinishLater();
    for (auto& [key, entry] : pictures_) {
        paint_.Release(entry.picture);
    }
}

int ArtCache::Bucket(int pixels) {
    pixels = std::clamp(pixels, 1, kMaxPixels);
    if (pixels <= 16) {
        return pixels;
    }
    const int step = static_cast<int>(std::bit_floor(static_cast<unsigned>(pixels))) / 8;
    return std::min((pixels + step - 1) / step * step, kMaxPixels);
}

const Picture* ArtCache::Cached(std::string_view art, int width, int height) {
    // Looked up by view: a steady frame makes no strings.
    const auto it = pictures_.find(KeyView{art, width, height});
    if (it == pictures_.end()) {
        return nullptr;
    }
    it->second.lastUsed = frame_;
    return &it->second.picture;
}

const Picture* ArtCache::Get(std::string_view art, int pixelWidth, int pixelHeight) {
    if (art.empty() || pixelWidth <= 0 || pixelHeight <= 0 || missing_.contains(art)) {
        return nullptr;
    }
    const bool stored = PictureStore::IsKey(art);
    // A picture the store has let go draws nothing, even while a copy of it is still cached.
    if (stored && downloads_.Find(art) == nullptr) {
        Log::Write("Missing picture " + std::string(art));
        missing_.emplace(art);
        return nullptr;
    }
    // A raster picture is kept once, at its own size.
    if (const Picture* picture = stored ? Cached(art, 0, 0) : nullptr) {
        return picture;
    }
    const int width = Bucket(pixelWidth);
    const int height = Bucket(pixelHeight);
    if (const Picture* picture = Cached(art, width, height)) {
        return picture;
    }
    // The first size asked for in a bucket is drawn exactly, so a picture that keeps its size
    // is copied without scaling; later sizes in the bucket reuse it.
    Picture picture;
    bool sized = true;
    if (!Load(art, std::min(pixelWidth, kMaxPixels), std::min(pixelHeight, kMaxPixels), picture,
              sized)) {
        missing_.emplace(art);
        return nullptr;
    }
    return Insert(art, sized ? width : 0, sized ? height : 0, picture);
}

const Picture* ArtCache::Insert(std::string_view art, int width, int height, Picture picture) {
    if (spareNodes_.empty()) {
        return &pictures_.emplace(Key{std::string(art), width, height}, Entry{picture, frame_})
                    .first->second.picture;
    }
    auto node = std::move(spareNodes_.back());
    spareNodes_.pop_back();
    std::get<0>(node.key()).assign(art);
    std::get<1>(node.key()) = width;
    std::get<2>(node.key()) = height;
    node.mapped() = Entry{picture, frame_};
    auto placed = pictures_.insert(std::move(node));
    if (!placed.inserted) {
        // Made twice: the first stays, as it may be drawn already.
        paint_.Release(picture);
        spareNodes_.push_back(std::move(placed.node));
    }
    return &placed.position->second.picture;
}

Raster ArtCache::RasteriseFile(std::string_view art, int width, int height, std::string& problem,
                               LoadBuffers& buffers) const {
    // As `artDir_ / art` would join them, into a string that keeps its room.
    std::string& file = buffers.file;
    if (!art.empty() && art.front() == std::filesystem::path::preferred_separator) {
        file.assign(art);
    } else {
        file.assign(artDir_.native());
        if (!file.empty() && file.back() != std::filesystem::path::preferred_separator) {
            file += std::filesystem::path::preferred_separator;
        }
        file += art;
    }
    std::string& source = buffers.source;
    if (!ArtDiskCache::ReadWhole(file.c_str(), source)) {
        problem = "Missing art: " + file;
        return {};
    }
    if (Raster kept = disk_.LoadRaster(source, width, height, buffers.diskFile); !kept.empty()) {
        return kept;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(source.data(), static_cast<int>(source.size()));
    SDL_Surface* surface = stream != nullptr ? IMG_LoadSizedSVG_RW(stream, width, height) : nullptr;
    if (stream != nullptr) {
        SDL_RWclose(stream);
    }
    if (surface == nullptr) {
        problem = "Unreadable art " + file + ": " + SDL_GetError();
        return {};
    }
    surface = AsArgb(Trimmed(surface, width, height));
    if (surface == nullptr) {
        problem = "Unreadable art " + file + ": " + SDL_GetError();
        return {};
    }
    // A plain picture (the backdrop) is kept as its colour and edge, here and on disk.
    if (std::optional<PlainRaster> plain = PlainRaster::Of(*surface)) {
        SDL_FreeSurface(surface);
        disk_.Store(source, width, height, *plain);
        return {nullptr, std::move(plain)};
    }
    disk_.Store(source, width, height, *surface);
    return {surface, std::nullopt};
}

Raster ArtCache::LoadFile(std::string_view art, int width, int height, LoadBuffers& buffers) const {
    std::string problem;
    Raster raster = RasteriseFile(art, width, height, problem, buffers);
    if (raster.empty()) {
        Log::Write(problem);
    }
    return raster;
}

SDL_Surface* ArtCache::LoadStored(const std::string& art) const {
    // Decoded when it arrived: drawing only copies the pixels into a texture.
    const DecodedPicture* decoded = downloads_.Decoded(art);
    if (decoded == nullptr || decoded->rgba.empty()) {
        const std::string_view problem = downloads_.Problem(art);
        Log::Write("Unreadable picture " + art + ": " +
                   (problem.empty() ? std::string("never decoded") : std::string(problem)));
        return nullptr;
    }
    if (decoded->width > kMaxPixels || decoded->height > kMaxPixels) {
        Log::Write("Picture " + art + " is too large to draw: " + std::to_string(decoded->width) +
                   "x" + std::to_string(decoded->height));
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, decoded->width, decoded->height, 32,
                                                          SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        Log::Write("Picture " + art + " cannot be drawn: " + SDL_GetError());
        return nullptr;
    }
    const std::size_t row = static_cast<std::size_t>(decoded->width) * 4;
    for (int y = 0; y < decoded->height; ++y) {
        std::memcpy(static_cast<std::uint8_t*>(surface->pixels) +
                        static_cast<std::ptrdiff_t>(y) * surface->pitch,
                    decoded->rgba.data() + row * static_cast<std::size_t>(y), row);
    }
    return surface;
}

bool ArtCache::Load(std::string_view art, int width, int height, Picture& picture, bool& sized) {
    const bool stored = PictureStore::IsKey(art);
    // A stored picture keeps its own size, SVG too: its pixels were made when it arrived.
    sized = !stored;
    Raster raster = stored ? Raster{LoadStored(std::string(art)), std::nullopt}
                           : LoadFile(art, width, height, loadBuffers_);
    if (raster.empty()) {
        return false;
    }
    picture = paint_.Upload(Prepared(std::move(raster)));
    return Drawable(picture);
}

void ArtCache::KeepOne(const Wanted& wanted) {
    if (Get(wanted.art, wanted.width, wanted.height) == nullptr) {
        return;
    }
    // Found under its bucket when rasterised at a size, else at its own size.
    for (Key key :
         {Key{wanted.art, Bucket(wanted.width), Bucket(wanted.height)}, Key{wanted.art, 0, 0}}) {
        if (pictures_.contains(key)) {
            kept_.insert(std::move(key));
            return;
        }
    }
}

void ArtCache::RasteriseAll(const std::vector<const Wanted*>& files,
                            std::vector<PaintTarget::Pixels>& prepared,
                            std::vector<std::string>& problems) const {
    prepared.assign(files.size(), {});
    problems.assign(files.size(), {});
    const std::size_t threads =
        std::min<std::size_t>({files.size(), kWarmThreads, std::thread::hardware_concurrency()});
    const auto work = [&](std::size_t first, std::size_t step) {
        LoadBuffers buffers;
        for (std::size_t i = first; i < files.size(); i += step) {
            prepared[i] = Prepared(
                RasteriseFile(files[i]->art, std::min(files[i]->width, kMaxPixels),
                              std::min(files[i]->height, kMaxPixels), problems[i], buffers));
        }
    };
    std::vector<std::thread> helpers;
    for (std::size_t first = 1; first < threads; ++first) {
        helpers.emplace_back(work, first, threads);
    }
    work(0, std::max<std::size_t>(threads, 1));
    for (std::thread& helper : helpers) {
        helper.join();
    }
}

std::vector<const ArtCache::Wanted*> ArtCache::Unmade(const std::vector<Wanted>& wanted) {
    // SVG files not yet cached are rasterised side by side; the rest go through Get.
    std::vector<const Wanted*> files;
    std::set<Key> queued;
    for (const Wanted& want : wanted) {
        if (want.art.empty() || want.width <= 0 || want.height <= 0 ||
            missing_.contains(want.art)) {
            continue;
        }
        if (PictureStore::IsKey(want.art) ||
            Cached(want.art, Bucket(want.width), Bucket(want.height)) != nullptr) {
            KeepOne(want);
        } else if (queued.emplace(want.art, Bucket(want.width), Bucket(want.height)).second) {
            files.push_back(&want);
        }
    }
    return files;
}

void ArtCache::TakeMade(const std::vector<const Wanted*>& files,
                        std::vector<PaintTarget::Pixels>& prepared,
                        const std::vector<std::string>& problems) {
    for (std::size_t i = 0; i < files.size(); ++i) {
        const Wanted& want = *files[i];
        Key key{want.art, Bucket(want.width), Bucket(want.height)};
        if (pictures_.contains(key) || missing_.contains(want.art)) {
            PaintTarget::Discard(prepared[i]);
            if (pictures_.contains(key)) {
                kept_.insert(std::move(key));
            }
            continue;
        }
        const Picture picture = paint_.Upload(prepared[i]);
        if (!Drawable(picture)) {
            if (!problems[i].empty()) {
                Log::Write(problems[i]);
            }
            missing_.insert(want.art);
            continue;
        }
        kept_.insert(key);
        Insert(want.art, std::get<1>(key), std::get<2>(key), picture);
    }
    // A screen's pictures come in here as it starts: the nodes its play will take are made now.
    TopUpSpareNodes();
}

void ArtCache::Keep(const std::vector<Wanted>& wanted) {
    const std::vector<const Wanted*> files = Unmade(wanted);
    std::vector<PaintTarget::Pixels> prepared;
    std::vector<std::string> problems;
    RasteriseAll(files, prepared, problems);
    TakeMade(files, prepared, problems);
}

std::unique_ptr<ArtCache::Job> ArtCache::StartJob(std::vector<Wanted> wanted) {
    auto job = std::make_unique<Job>();
    job->wanted = std::move(wanted);
    job->files = Unmade(job->wanted);
    if (job->files.empty()) {
        return nullptr;
    }
    try {
        job->worker = std::thread([this, made = job.get()] {
            RasteriseAll(made->files, made->prepared, made->problems);
            made->done = true;
        });
    } catch (const std::system_error&) {
        // A build without threads (the browser's): they are made now, as the shown ones are.
        RasteriseAll(job->files, job->prepared, job->problems);
        TakeMade(job->files, job->prepared, job->problems);
        return nullptr;
    }
    return job;
}

void ArtCache::TakeJob(std::unique_ptr<Job>& job, bool wait) {
    if (job == nullptr || (!wait && !job->done)) {
        return;
    }
    job->worker.join();
    TakeMade(job->files, job->prepared, job->problems);
    job.reset();
}

void ArtCache::KeepLater(std::vector<Wanted> wanted) {
    FinishLater();
    later_ = StartJob(std::move(wanted));
}

void ArtCache::KeepSoon(std::vector<Wanted> soon, std::vector<Wanted> later) {
    std::unique_ptr<Job> job = StartJob(std::move(soon));
    if (job == nullptr) {
        if (!later.empty()) {
            KeepLater(std::move(later));
        }
        return;
    }
    job->after = std::move(later);
    soon_.push_back(std::move(job));
}

bool ArtCache::WaitSoon(double seconds) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    const auto ready = [this] {
        return std::all_of(soon_.begin(), soon_.end(),
                           [](const auto& job) { return job->done.load(); });
    };
    while (!ready()) {
        if (std::chrono::steady_clock::now() >= until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
    return true;
}

void ArtCache::FinishSoonJob(std::unique_ptr<Job>& job) {
    std::vector<Wanted> after = std::move(job->after);
    TakeJob(job, true);
    // A screen's windows are made once what it shows at once is.
    if (!after.empty()) {
        KeepLater(std::move(after));
    }
}

void ArtCache::TakeReady() {
    for (std::unique_ptr<Job>& job : soon_) {
        if (job->done) {
            FinishSoonJob(job);
        }
    }
    std::erase(soon_, nullptr);
    TakeJob(later_, false);
}

void ArtCache::FinishSoon() {
    for (std::unique_ptr<Job>& job : soon_) {
        FinishSoonJob(job);
    }
    soon_.clear();
}

void ArtCache::ForgetKept() {
    for (std::unique_ptr<Job>& job : soon_) {
        TakeJob(job, true);
    }
    soon_.clear();
    FinishLater();
    kept_.clear();
}

void ArtCache::EndFrame(int maxIdleFrames) {
    TakeReady();
    ++frame_;
    // A few a frame, so that freeing them makes no frame of its own longer.
    constexpr int kReleasedPerFrame = 4;
    int released = 0;
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        const bool idle = frame_ - it->second.lastUsed > maxIdleFrames;
        const bool leftBehind =
            releasingUnkept_ && released < kReleasedPerFrame && frame_ - it->second.lastUsed > 1;
        if ((idle || leftBehind) && !kept_.contains(it->first)) {
            released += leftBehind && !idle ? 1 : 0;
            paint_.Release(it->second.picture);
            if (spareNodes_.size() < kSpareNodes) {
                spareNodes_.push_back(pictures_.extract(it++));
            } else {
                it = pictures_.erase(it);
            }
        } else {
            ++it;
        }
    }
    releasingUnkept_ = releasingUnkept_ && released == kReleasedPerFrame;
}

}  // namespace platform
