#pragma once
// The iOS build record: kept beside the Android one, read by nothing while the game runs.

#include <string_view>

#include "ads/ios.h"
#include "ads/project_config.h"
#include "platform/core/assets.h"

struct IOSProjectConfig : ProjectConfig {
    static constexpr std::string_view kPath = "config/ios_project_config.json";

    ::IOS IOS;

    // Build tools apply the record; the running game has nothing to do.
    void Apply() const {}

    static IOSProjectConfig Load(const platform::Assets& assets);
};
