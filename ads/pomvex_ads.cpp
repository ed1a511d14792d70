#include "ads/pomvex_ads.h"

#include "ads/pomvex_ad.h"
#include "platform/core/engine.h"
#include "platform/services/web_request.h"

IPomvexAdsListener::~IPomvexAdsListener() {
    if (PomvexAds::listener == this) {
        PomvexAds::listener = nullptr;
    }
}

std::optional<platform::Template> PomvexAds::prefab;
bool PomvexAds::isLoaded = false;
IPomvexAdsListener* PomvexAds::listener = nullptr;

const platform::HandlerTable& PomvexAds::Handlers() const {
    static const platform::HandlerTable table("PomvexAds", {});
    return table;
}

void PomvexAds::Start() {
    LoadPrefab();
}

void PomvexAds::LoadPrefab() {
    if (const platform::Template* loaded =
            platform::Engine::Current().templates().Load(kTemplatePath)) {
        prefab = *loaded;
    }
}

void PomvexAds::LoadAd(const std::string& key, platform::Component& context) {
    context.StartCoroutine(_LoadAd(key, context));
}

platform::Routine PomvexAds::_LoadAd(std::string /*key*/, platform::Component& /*context*/) {
    co_await platform::WaitForFrame();
}

void PomvexAds::Show() {
    if (!prefab) {
        LoadPrefab();
    }
    if (prefab) {
        platform::Engine::Current().Instantiate(*prefab);
    }
}

platform::Routine PomvexAds::LoadImage() {
    const std::shared_ptr<platform::WebRequest> request =
        platform::WebRequest::Get(PomvexAd::ImageURL());
    co_await platform::WaitUntil([&request] { return request->isDone(); });
    // A body that is not a picture fails like a transfer error.
    std::string error = request->error();
    if (error.empty() && !request->LooksLikeImage()) {
        error = "the answer is not an image";
    }
    if (error.empty()) {
        // The body is binary: its size, not its bytes, goes to the log.
        platform::Log::Write("Pomvex picture: " + std::to_string(request->text().size()) +
                             " bytes");
        PomvexAd::SetSprite(PomvexPicture::FromBytes(request->text()));
        isLoaded = true;
        if (listener != nullptr) {
            listener->onLoad();
        }
        co_return;
    }
    platform::Log::Write("WWW Error: " + error);
    isLoaded = false;
    if (listener != nullptr) {
        listener->onFail();
    }
}
