#include "ads/pomvex_ads_icon.h"

#include "ads/pomvex_ad_icon.h"
#include "ads/pomvex_link_button_helper.h"
#include "ads/pomvex_service.h"
#include "platform/core/engine.h"
#include "platform/services/web_request.h"

IPomvexAdsListenerIcon::~IPomvexAdsListenerIcon() {
    if (PomvexAdsIcon::listener == this) {
        PomvexAdsIcon::listener = nullptr;
    }
}

std::optional<platform::Template> PomvexAdsIcon::prefab;
std::optional<platform::Template> PomvexAdsIcon::prefab1;
std::optional<platform::Template> PomvexAdsIcon::prefab2;
std::optional<platform::Template> PomvexAdsIcon::prefab3;
bool PomvexAdsIcon::isLoaded = false;
IPomvexAdsListenerIcon* PomvexAdsIcon::listener = nullptr;

namespace {

const platform::Template* LoadTemplate() {
    return platform::Engine::Current().templates().Load(PomvexAdsIcon::kTemplatePath);
}

void Fail(const std::string& error) {
    platform::Log::Write("WWW Error: " + error);
    PomvexAdsIcon::isLoaded = false;
    if (PomvexAdsIcon::listener != nullptr) {
        PomvexAdsIcon::listener->onFail();
    }
}

}  // namespace

const platform::HandlerTable& PomvexAdsIcon::Handlers() const {
    static const platform::HandlerTable table("PomvexAdsIcon", {});
    return table;
}

void PomvexAdsIcon::Start() {
    if (const platform::Template* loaded = LoadTemplate()) {
        prefab = *loaded;
        // Copies made from now on start hidden.
        prefab->active = false;
    }
}

void PomvexAdsIcon::Show() {
    if (!prefab) {
        if (const platform::Template* loaded = LoadTemplate()) {
            prefab = *loaded;
        }
    }
    if (prefab) {
        platform::Engine::Current().Instantiate(*prefab);
    }
}

void PomvexAdsIcon::LoadAd(const std::string& key, platform::Component& context) {
    context.StartCoroutine(_LoadAd(key, context));
}

platform::Routine PomvexAdsIcon::_LoadAd(std::string key, platform::Component& context) {
    const std::shared_ptr<platform::WebRequest> request = platform::WebRequest::Get(
        PomvexService::StartScreenUrl(key, context.engine().device().language()));
    co_await platform::WaitUntil([&request] { return request->isDone(); });
    if (!request->error().empty()) {
        Fail(request->error());
        co_return;
    }
    // Kept as it came; the more-games link parses it.
    PomvexLinkButtonHelper::dataWWW = request->text();
}

platform::Routine PomvexAdsIcon::LoadImage() {
    const std::shared_ptr<platform::WebRequest> request =
        platform::WebRequest::Get(PomvexAdIcon::ImageURL());
    co_await platform::WaitUntil([&request] { return request->isDone(); });
    if (!request->error().empty()) {
        Fail(request->error());
        co_return;
    }
    if (!request->LooksLikeImage()) {
        Fail("the answer is not an image");
        co_return;
    }
    PomvexAdIcon::SetSprite(PomvexPicture::FromBytes(request->text()));
    isLoaded = true;
    if (listener != nullptr) {
        listener->onLoad();
    }
}
