#pragma once
// The cross-promotion service's addresses, built from the configured base addresses.

#include <string>
#include <string_view>

class PomvexService {
public:
    PomvexService() = delete;

    static constexpr std::string_view BaseUrlSetting = "pomvex.baseUrl";
    static constexpr std::string_view AccountBaseUrlSetting = "pomvex.accountBaseUrl";

    // The start-screen promotion for `key` on a device speaking `language` (ISO 639-1).
    static std::string StartScreenUrl(const std::string& key, const std::string& language);
    // The click reports of the full-screen ad and of the icon.
    static std::string GamesClickUrl(const std::string& key);
    static std::string StartScreenClickUrl(const std::string& key);
    static std::string AccountUrl(const std::string& key);

private:
    // A configured base address without its trailing slash.
    static std::string Base(std::string_view setting);
};
