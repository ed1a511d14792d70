/*
 * Builds request addresses from a configured base, a fixed path and the caller's key, inserted as
 * given. The base is read again on each call.
 */
#include "ads/pomvex_service.h"

#include "platform/core/app_settings.h"
#include "platform/core/engine.h"

std::string PomvexService::Base(std::string_view setting) {
    std::string base = platform::Engine::Current().appSettings().GetString(setting);
    // Every trailing slash goes, since the paths bring their own: "base//" becomes "base".
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    return base;
}

std::string PomvexService::StartScreenUrl(const std::string& key, const std::string& language) {
    // Only exactly "ru" selects "/rus/"; "en" or "de" gets "/eng/".
    return Base(BaseUrlSetting) + "/api/startscreen/" + key +
           (language == "ru" ? "/rus/" : "/eng/");
}

std::string PomvexService::GamesClickUrl(const std::string& key) {
    return Base(BaseUrlSetting) + "/api/games/" + key + "/click/";
}

std::string PomvexService::StartScreenClickUrl(const std::string& key) {
    return Base(BaseUrlSetting) + "/api/startscreen/" + key + "/click/";
}

std::string PomvexService::AccountUrl(const std::string& key) {
    return Base(AccountBaseUrlSetting) + "/api/accounturl/" + key;
}
