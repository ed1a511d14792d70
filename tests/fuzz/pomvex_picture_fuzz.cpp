// A downloaded picture on its way to the screen: the sniffing test that lets it in, the picture
// store that checks it (size, vector budget) and decodes it with the window host's decoder, and
// the art cache that draws it (a software renderer on a small surface, so no display is needed).

#include <SDL.h>

#include <cstdlib>

#include "platform/core/log.h"
#include "platform/core/picture_store.h"
#include "platform/sdl/art_cache.h"
#include "platform/sdl/paint_target.h"
#include "platform/sdl/sdl_picture_decoder.h"
#include "platform/services/web_request.h"
#include "tests/fuzz/fuzz_engine.h"

namespace {

struct Host {
    Host() {
        log.SetEchoToStderr(false);
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        if (renderer == nullptr) {
            std::abort();
        }
        store.SetDecoder(&decoder);
        paint.emplace(renderer, SDL_PIXELFORMAT_ARGB8888, true);
        art.emplace(*paint, platform::Assets::DefaultContentDir() / "art", store);
    }

    platform::LogSink log;
    platform::SdlPictureDecoder decoder;  // outlives the store, which joins its decodes
    platform::PictureStore store{log};
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::optional<platform::PaintTarget> paint;
    std::optional<platform::ArtCache> art;
};

Host* host = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    static Host made;
    host = &made;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body = fuzz::AsText(data, size);
    if (!platform::WebRequest::LooksLikeImage(body)) {
        return 0;
    }
    const std::string key = host->store.Add(std::string(body));
    if (key.empty()) {
        return 0;
    }
    host->art->Get(key, 120, 90);
    host->art->Get(key, 40, 30);
    host->store.Release(key);
    // Nothing is asked for again: the decoded pictures are freed before the next input.
    host->art->EndFrame(0);
    return 0;
}
