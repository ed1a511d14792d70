#pragma once
// The build settings shared by every platform record: names, version, ad ids and text paths.

#include <string>

#include <nlohmann/json_fwd.hpp>

class ConfigFile;

struct General {
    std::string CompanyName;
    std::string ProdutName;
    std::string BundleIdentifier;
    std::string Version;
    int BundleVersionCode = 0;
    std::string AdmobAppId;
    std::string Intersitial;
    std::string Banner;
    std::string Rewarded;
    std::string UnityAppId;
    std::string IntersitialTag;
    std::string RewardedTag;
    std::string TextPath;
    std::string LocalizatorPath;

    static General FromJson(const ConfigFile& file, const nlohmann::json& record);
};
