/*
 * Parses one file for both the project fields and the nested "Android" object, whose absence gives
 * default settings.
 */
#include "ads/android_project_config.h"

#include "ads/config_file.h"

AndroidProjectConfig AndroidProjectConfig::Load(const platform::Assets& assets) {
    const ConfigFile file(assets, kPath);
    AndroidProjectConfig config;
    config.ReadProjectFields(file);
    config.Android = ::Android::FromJson(file, file.Object(file.root(), "Android"), assets);
    return config;
}
