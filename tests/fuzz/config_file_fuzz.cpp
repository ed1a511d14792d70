// The configuration loaders: the app settings (a flat JSON object) and the build configuration
// records read through ConfigFile. The first byte picks the file the rest stands for.

#include "ads/android_project_config.h"
#include "ads/config_file.h"
#include "ads/ios_project_config.h"
#include "ads/key_data.h"
#include "platform/core/app_settings.h"
#include "tests/fuzz/fuzz_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::ContentMirror content;
    static const platform::Assets assets(content.root());
    // Holds the log the records write to, which would otherwise echo to stderr.
    static const auto engine = fuzz::MakeGameEngine(content.root());
    if (size == 0) {
        return 0;
    }
    const std::string_view text = fuzz::AsText(data + 1, size - 1);
    switch (data[0] % 4) {
        case 0: {
            platform::AppSettings settings;
            std::string error;
            if (settings.LoadJson(text, error)) {
                for (const auto& [key, value] : settings.all()) {
                    settings.GetNumber(key, 0.0);
                    settings.GetBool(key, false);
                }
            }
            break;
        }
        case 1:
            content.Write(AndroidProjectConfig::kPath, text);
            AndroidProjectConfig::Load(assets);
            content.Restore(AndroidProjectConfig::kPath);
            break;
        case 2:
            content.Write(IOSProjectConfig::kPath, text);
            IOSProjectConfig::Load(assets);
            content.Restore(IOSProjectConfig::kPath);
            break;
        default:
            content.Write("config/key_data.json", text);
            KeyData::Load(assets, "config/key_data.json");
            content.Restore("config/key_data.json");
            break;
    }
    return 0;
}
