// The configuration loaders: the app settings (a flat JSON object) and the build configuration
// records read through ConfigFile. The first byte picks the file the rest stands for.

#include "ads/android_project_config.h"
#include "ads/config_file.h"
#include "ads/ios_project_config.h"
#include "ads/key_data.h"
#include "platform/core/app_settings.h"
#include "tests/fuzz/fuzz_engine.h"

namespace {

constexpr std::string_view kKeyData = "config/key_data.json";

}  // namespace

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
            content.With(AndroidProjectConfig::kPath, text,
                         [] { AndroidProjectConfig::Load(assets); });
            break;
        case 2:
            content.With(IOSProjectConfig::kPath, text, [] { IOSProjectConfig::Load(assets); });
            break;
        default:
            content.With(kKeyData, text, [] { KeyData::Load(assets, kKeyData); });
            break;
    }
    return 0;
}
