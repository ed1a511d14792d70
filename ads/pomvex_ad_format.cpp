/*
 * Shows a cross-promotion ad from its packaged template and loads the promoted game's picture, for
 * both the full-screen and the icon format. LoadImage waits for the download, then for the
 * decoding, and ends either by storing the picture and calling onLoad or in Fail, which calls
 * onFail. Each instantiation has its own template, loaded flag and listener.
 */
#include "ads/pomvex_ad_format.h"

#include "ads/pomvex_ad.h"
#include "ads/pomvex_ad_icon.h"
#include "ads/pomvex_ads.h"
#include "ads/pomvex_ads_icon.h"
#include "ads/pomvex_image.h"
#include "platform/core/engine.h"
#include "platform/core/picture_job.h"
#include "platform/services/web_request.h"

template <class Derived, class Record, class Interface>
void PomvexAdFormat<Derived, Record, Interface>::Show() {
    // The template is loaded on first use and kept. If loading fails, nothing is shown and the
    // next Show tries again.
    if (!prefab) {
        if (const platform::Template* loaded = LoadTemplate()) {
            prefab = *loaded;
        }
    }
    if (prefab) {
        platform::Engine::Current().Instantiate(*prefab);
    }
}

template <class Derived, class Record, class Interface>
const platform::Template* PomvexAdFormat<Derived, Record, Interface>::LoadTemplate() {
    return platform::Engine::Current().templates().Load(Derived::kTemplatePath);
}

template <class Derived, class Record, class Interface>
platform::Routine PomvexAdFormat<Derived, Record, Interface>::LoadImage() {
    const std::shared_ptr<platform::WebRequest> request =
        platform::WebRequest::Get(Record::ImageURL());
    // The lambda may hold a reference because request lives in the coroutine frame across the
    // wait.
    co_await platform::WaitUntil([&request] { return request->isDone(); });
    // Decoded away from the frames. A body that is not a picture, or not one that decodes whole
    // in time, fails like a transfer error.
    const std::shared_ptr<platform::PictureJob> job = PomvexImage::StartReceiving(*request);
    co_await platform::WaitUntil([&job] { return job->done(); });
    std::string error;
    std::optional<PomvexPicture> picture = PomvexImage::Received(*request, *job, error);
    if (!picture) {
        Fail(error);
        co_return;
    }
    if constexpr (Derived::kLogsPictureSize) {
        // The body is binary: its size, not its bytes, goes to the log.
        platform::Log::Write("Pomvex picture: " + std::to_string(request->text().size()) +
                             " bytes");
    }
    // The picture is stored before the flag is set and the listener told, so onLoad can already
    // use it.
    Record::SetSprite(std::move(*picture));
    isLoaded = true;
    listener.onLoad();
}

template <class Derived, class Record, class Interface>
void PomvexAdFormat<Derived, Record, Interface>::Fail(const std::string& error) {
    platform::Log::Write("WWW Error: " + error);
    // Also clears the flag left by an earlier successful load.
    isLoaded = false;
    listener.onFail();
}

// The template bodies are in this source file, so a new format needs its own instantiation here or
// it will not link.
template class PomvexAdFormat<PomvexAds, PomvexAd, IPomvexAdsListener>;
template class PomvexAdFormat<PomvexAdsIcon, PomvexAdIcon, IPomvexAdsListenerIcon>;
