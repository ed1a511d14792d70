#pragma once
// Configuration (not player progress): service addresses, store page, test devices, ad
// simulation. Read from content/config/settings.json, each key overridable with --set.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class AppSettings {
public:
    // Reads a flat JSON object of strings, numbers and booleans; false, with the reason in
    // `error`, when the text is not such an object. Keys already set are replaced.
    bool LoadJson(std::string_view text, std::string& error);

    void Set(std::string key, std::string value) { values_[std::move(key)] = std::move(value); }
    std::optional<std::string> Find(std::string_view key) const;
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    double GetNumber(std::string_view key, double fallback) const;
    bool GetBool(std::string_view key, bool fallback) const;

    const std::map<std::string, std::string, std::less<>>& all() const { return values_; }

private:
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace platform
