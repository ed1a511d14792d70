/*
 * Reads the account and key store fields from a packaged record but takes the password from the
 * process environment, so a password left in the record never reaches the result.
 */
#include "ads/key_data.h"

#include <cstdlib>
#include <string>

#include "ads/config_file.h"
#include "platform/core/log.h"

namespace {

std::string PasswordFromEnvironment() {
    // getenv returns null for an unset variable, and a std::string can't be built from null, so
    // unset becomes empty and looks the same as a variable set to nothing.
    const char* value = std::getenv(std::string(KeyData::kPasswordVariable).c_str());
    return value != nullptr ? value : "";
}

}  // namespace

KeyData KeyData::Load(const platform::Assets& assets, std::string_view path) {
    const ConfigFile file(assets, path);
    const nlohmann::json& key = file.Object(file.root(), "Key");
    // The warning names the file and the variable, never the value found.
    if (key.contains("Password")) {
        platform::Log::Write("Config: " + file.path() + " carries a key store password; it is " +
                             "ignored, the password is taken from " +
                             std::string(kPasswordVariable));
    }
    KeyData data;
    data.Key.CurrentAccountName = file.String(key, "CurrentAccountName");
    data.Key.Path = file.String(key, "Path");
    data.Key.Alias = file.String(key, "Alias");
    data.Key.Password = PasswordFromEnvironment();
    data.Key.AccountUrl = file.String(key, "AccountUrl");
    return data;
}
