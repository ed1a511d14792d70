/*
 * Fills a default record from the packaged file at kPath through ReadProjectFields alone.
 */
#include "ads/ios_project_config.h"

#include "ads/config_file.h"

IOSProjectConfig IOSProjectConfig::Load(const platform::Assets& assets) {
    const ConfigFile file(assets, kPath);
    IOSProjectConfig config;
    config.ReadProjectFields(file);
    return config;
}
