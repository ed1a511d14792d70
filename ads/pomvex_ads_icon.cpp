/*
 * Prepares the icon format and asks the service for its start-screen promotion. A starting
 * component keeps an inactive copy of the template for Show. _LoadAd sends the key and language,
 * then leaves the raw answer in PomvexLinkButtonHelper or reports the failure through Fail.
 */
#include "ads/pomvex_ads_icon.h"

#include "ads/pomvex_link_button_helper.h"
#include "ads/pomvex_service.h"
#include "platform/core/engine.h"
#include "platform/services/web_request.h"

IPomvexAdsListenerIcon::~IPomvexAdsListenerIcon() {
    PomvexAdsIcon::Listener().Forget(*this);
}

std::optional<platform::Template> PomvexAdsIcon::prefab1;
std::optional<platform::Template> PomvexAdsIcon::prefab2;
std::optional<platform::Template> PomvexAdsIcon::prefab3;

const platform::HandlerTable& PomvexAdsIcon::Handlers() const {
    static const platform::HandlerTable table("PomvexAdsIcon", {});
    return table;
}

void PomvexAdsIcon::Start() {
    // A Show that comes before this loads the template itself and leaves its active flag as
    // packaged.
    if (const platform::Template* loaded = LoadTemplate()) {
        prefab = *loaded;
        // Copies made from now on start hidden.
        prefab->active = false;
    }
}

// Success calls no listener method here, since onLoad comes from LoadImage; a transfer error does
// lower isLoaded and report onFail.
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
