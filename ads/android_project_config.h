#pragma once
// The Android build record: the ad ids, the cross-promotion key and the paths the game reads.

#include <string_view>

#include "ads/android.h"
#include "ads/project_config.h"
#include "platform/core/assets.h"

struct AndroidProjectConfig : ProjectConfig {
    static constexpr std::string_view kPath = "config/android_project_config.json";

    ::Android Android;

    // Build tools apply the record; the running game has nothing to do.
    void Apply() const {}

    static AndroidProjectConfig Load(const platform::Assets& assets);
};
