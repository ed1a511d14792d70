/*
 * Fills the Android settings from one JSON object and follows its "KeyData" path to load a second
 * record. Absent flags become false and absent ids empty.
 */
#include "ads/android.h"

#include "ads/config_file.h"
#include "platform/core/log.h"

Android Android::FromJson(const ConfigFile& file, const nlohmann::json& record,
                          const platform::Assets& assets) {
    Android android;
    android.CustomKeyStore = file.Bool(record, "CustomKeyStore", false);
    const std::string keyDataPath = file.String(record, "KeyData");
    if (keyDataPath.empty()) {
        platform::Log::Write("Config: " + file.path() + " names no KeyData record");
        // An absent or mistyped path gets an empty record instead of null, so code reading a
        // loaded Android can dereference KeyData.
        android.KeyData = std::make_shared<const ::KeyData>();
    } else {
        android.KeyData = std::make_shared<const ::KeyData>(::KeyData::Load(assets, keyDataPath));
    }
    android.EnablePomvex = file.Bool(record, "EnablePomvex", false);
    android.PomvexId = file.String(record, "PomvexId");
    android.EnableServices = file.Bool(record, "EnableServices", false);
    android.PlayServicesId = file.String(record, "PlayServicesId");
    return android;
}
