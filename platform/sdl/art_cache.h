#pragma once
// Pictures of the SVG art and of the picture store's downloads, kept by size bucket: SVG art is
// rasterised at the size it is drawn (or read from the art kept on disk by an earlier run);
// downloads, decoded by the store as they arrived, are uploaded once at their own size and
// scaled as drawn.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/sdl/art_disk_cache.h"
#include "platform/sdl/paint_target.h"
#include "platform/sdl/picture.h"
#include "platform/sdl/raster.h"

namespace platform {

class PictureStore;

class ArtCache {
public:
    // `diskDir`: where rasterised art is kept between runs; empty for nowhere.
    ArtCache(PaintTarget& paint, std::filesystem::path artDir, const PictureStore& downloads,
             std::filesystem::path diskDir = {});
    ~ArtCache();
    ArtCache(const ArtCache&) = delete;
    ArtCache& operator=(const ArtCache&) = delete;

    // The picture at `art` (relative to the art folder, or a picture store key) rasterised at, or
    // near, the pixel size (a raster picture at its own size); nullptr for a missing or
    // unreadable picture, which is logged once.
    const Picture* Get(std::string_view art, int pixelWidth, int pixelHeight);

    // Warm-up: the pictures a screen can show rasterised now, as Get would (the SVG files side
    // by side on a few threads), and kept however long they go undrawn, until ForgetKept; so a
    // window shown late in a screen draws at once.
    struct Wanted {
        std::string art;
        int width = 0;
        int height = 0;
    };
    void Keep(const std::vector<Wanted>& wanted);
    // The same for pictures not shown yet (a screen's inactive windows): rasterised on a thread
    // of their own while frames go on, and taken in by the first EndFrame after they are ready.
    // One that is drawn first is made then, as Get makes any; the thread's copy goes unused.
    void KeepLater(std::vector<Wanted> wanted);
    // Whether pictures asked for by KeepLater are still being made.
    bool makingLater() const { return later_ != nullptr; }
    // Waits for what KeepLater is making and takes it in.
    void FinishLater() { TakeJob(later_, true); }
    // Keep's work on a thread, so that no frame waits for it: `soon` (what a new screen shows at
    // once) is made while frames go on, and taken in by the first TakeReady after it is ready;
    // then `later` is made as KeepLater makes it. Made at once where there are no threads.
    void KeepSoon(std::vector<Wanted> soon, std::vector<Wanted> later);
    // Whether pictures asked for by KeepSoon are still being made: drawn now, each would be
    // made again by Get, in the frame.
    bool makingSoon() const { return !soon_.empty(); }
    // Waits until all KeepSoon is making is ready or `seconds` have passed; whether it is.
    bool WaitSoon(double seconds) const;
    // Takes in what KeepSoon and KeepLater made that is ready; EndFrame does too.
    void TakeReady();
    // Waits for what KeepSoon is making and takes it in.
    void FinishSoon();
    void ForgetKept();
    // Frees every picture not kept and not drawn lately (a screen left behind) over the next
    // frames, a few at each EndFrame, rather than after it has gone undrawn for ten seconds: a
    // screen change then holds one screen's pictures, not two or three.
    void ReleaseUnkept() { releasingUnkept_ = true; }
    std::size_t keptCount() const { return kept_.size(); }

    // Frees pictures not asked for in the last `maxIdleFrames` calls of EndFrame, but those kept.
    void EndFrame(int maxIdleFrames = 600);
    std::size_t size() const { return pictures_.size(); }

    // Sizes grow in steps of about an eighth, so a picture that is drawn a little larger each
    // frame is rasterised again only now and then.
    static int Bucket(int pixels);

private:
    struct Entry {
        Picture picture;
        std::int64_t lastUsed = 0;
    };
    using Key = std::tuple<std::string, int, int>;
    using KeyView = std::tuple<std::string_view, int, int>;
    // Orders stored keys and looked-up views alike, both seen as views (clang 14 cannot compare
    // tuples whose element types differ).
    struct KeyLess {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return AsView(a) < AsView(b);
        }
        template <class K>
        static KeyView AsView(const K& key) {
            return {std::get<0>(key), std::get<1>(key), std::get<2>(key)};
        }
    };

    // What loading a file reads into, kept by its caller from one load to the next, so that a
    // picture read back from disk in play makes no string.
    struct LoadBuffers {
        std::string file;
        std::string source;
        std::string diskFile;
    };

    // Rasterises the file or the stored picture; `sized` tells whether it was made at the size
    // asked (SVG) or at its own (raster).
    bool Load(std::string_view art, int width, int height, Picture& picture, bool& sized);
    Raster LoadFile(std::string_view art, int width, int height, LoadBuffers& buffers) const;
    SDL_Surface* LoadStored(const std::string& art) const;
    const Picture* Cached(std::string_view art, int width, int height);
    // Keeps the picture under the key, in a node given back by a picture let go when there is
    // one.
    const Picture* Insert(std::string_view art, int width, int height, Picture picture);
    // Makes spare nodes until there are as many as are kept.
    void TopUpSpareNodes();
    // The SVG file at the size, from the disk cache when it holds it, else rasterised (and then
    // stored there); a plain picture in its compact form; empty with what went wrong in
    // `problem`. Safe on any thread, each with its own buffers.
    Raster RasteriseFile(std::string_view art, int width, int height, std::string& problem,
                         LoadBuffers& buffers) const;
    // Warm-up: one picture through Get, kept.
    void KeepOne(const Wanted& wanted);
    // Warm-up: keeps the pictures of `wanted` already made, and gives the SVG files still to be
    // made, one a bucket.
    std::vector<const Wanted*> Unmade(const std::vector<Wanted>& wanted);
    // Warm-up: uploads and keeps what RasteriseAll made of `files` (a picture made meanwhile is
    // kept as it is).
    void TakeMade(const std::vector<const Wanted*>& files,
                  std::vector<PaintTarget::Pixels>& prepared,
                  const std::vector<std::string>& problems);
    struct Job;
    // A job making what of `wanted` is not made yet on a thread of its own; nullptr when there is
    // nothing to make, or when it was made at once for want of threads.
    std::unique_ptr<Job> StartJob(std::vector<Wanted> wanted);
    // Takes in what the job made once it is ready, or, with `wait`, once it is; then no job.
    void TakeJob(std::unique_ptr<Job>& job, bool wait);
    // Warm-up: the files, rasterised (or read from disk) and prepared for upload side by side;
    // pixels (or none and a problem) each.
    void RasteriseAll(const std::vector<const Wanted*>& files,
                      std::vector<PaintTarget::Pixels>& prepared,
                      std::vector<std::string>& problems) const;

    PaintTarget& paint_;
    std::filesystem::path artDir_;
    const PictureStore& downloads_;
    ArtDiskCache disk_;
    std::map<Key, Entry, KeyLess> pictures_;
    // Nodes of pictures let go (and a few made at the start, with room for a long name), taken by
    // the next pictures, so that a picture made in play adds no node.
    std::vector<std::map<Key, Entry, KeyLess>::node_type> spareNodes_;
    LoadBuffers loadBuffers_;  // Get's, on the drawing thread
    std::set<std::string, std::less<>> missing_;
    std::set<Key, std::less<>> kept_;
    std::int64_t frame_ = 0;
    bool releasingUnkept_ = false;
    // What a thread is making: the pictures asked for, and what it made of them.
    struct Job {
        std::vector<Wanted> wanted;
        std::vector<const Wanted*> files;
        std::vector<PaintTarget::Pixels> prepared;
        std::vector<std::string> problems;
        std::atomic<bool> done{false};
        std::thread worker;
        std::vector<Wanted> after;  // KeepSoon's `later`, made once this is taken in
    };
    // Takes in a KeepSoon job, waiting for it, and starts what is to be made after it.
    void FinishSoonJob(std::unique_ptr<Job>& job);

    std::vector<std::unique_ptr<Job>> soon_;  // KeepSoon's, a screen's and its copies'
    std::unique_ptr<Job> later_;              // KeepLater's
};

}  // namespace platform
