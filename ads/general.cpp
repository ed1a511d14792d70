/*
 * Copies one JSON object field by field into General, leaving empty strings and a version code of
 * 0 for absent fields. The keys, including "ProdutName" and "Intersitial", must match the file
 * letter for letter, because a differently spelled key counts as absent and raises no log line.
 */
#include "ads/general.h"

#include "ads/config_file.h"

General General::FromJson(const ConfigFile& file, const nlohmann::json& record) {
    General general;
    general.CompanyName = file.String(record, "CompanyName");
    general.ProdutName = file.String(record, "ProdutName");
    general.BundleIdentifier = file.String(record, "BundleIdentifier");
    general.Version = file.String(record, "Version");
    general.BundleVersionCode = file.Int(record, "BundleVersionCode", 0);
    general.AdmobAppId = file.String(record, "AdmobAppId");
    general.Intersitial = file.String(record, "Intersitial");
    general.Banner = file.String(record, "Banner");
    general.Rewarded = file.String(record, "Rewarded");
    general.UnityAppId = file.String(record, "UnityAppId");
    general.IntersitialTag = file.String(record, "IntersitialTag");
    general.RewardedTag = file.String(record, "RewardedTag");
    general.TextPath = file.String(record, "TextPath");
    general.LocalizatorPath = file.String(record, "LocalizatorPath");
    return general;
}
