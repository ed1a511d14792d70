#pragma once
// The Android part of the build settings: signing, the cross-promotion key, game services.

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "ads/key_data.h"
#include "platform/core/assets.h"

class ConfigFile;

struct Android {
    bool CustomKeyStore = false;
    // Null until loaded; a loaded record always holds one, empty when its file is missing.
    std::shared_ptr<const ::KeyData> KeyData;
    bool EnablePomvex = false;
    std::string PomvexId;
    bool EnableServices = false;
    std::string PlayServicesId;

    // The "KeyData" field of `record` names the packaged file of the key data record.
    static Android FromJson(const ConfigFile& file, const nlohmann::json& record,
                            const platform::Assets& assets);
};
