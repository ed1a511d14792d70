/*
 * Ties the full-screen format to its template and listener: a starting component refreshes the
 * shared prefab, and a listener being destroyed withdraws itself.
 */
#include "ads/pomvex_ads.h"

IPomvexAdsListener::~IPomvexAdsListener() {
    PomvexAds::Listener().Forget(*this);
}

const platform::HandlerTable& PomvexAds::Handlers() const {
    static const platform::HandlerTable table("PomvexAds", {});
    return table;
}

void PomvexAds::Start() {
    if (const platform::Template* loaded = LoadTemplate()) {
        prefab = *loaded;
    }
}

platform::Routine PomvexAds::_LoadAd(std::string /*key*/, platform::Component& /*context*/) {
    co_await platform::WaitForFrame();
}
