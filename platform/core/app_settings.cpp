/*
 * Keeps settings as text under their keys, whatever JSON type they had, and converts them only
 * when they are read. Loading turns numbers and booleans into text, and the typed getters go
 * through Find and give the caller's fallback when the key is missing or its text does not
 * convert.
 */
#include "platform/core/app_settings.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

namespace platform {

bool AppSettings::LoadJson(std::string_view text, std::string& error) {
    // The last argument turns exceptions off, so malformed text yields a discarded value.
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        error = "not a JSON object";
        return false;
    }
    for (const auto& [key, value] : parsed.items()) {
        if (value.is_string()) {
            values_[key] = value.get<std::string>();
        } else if (value.is_boolean()) {
            values_[key] = value.get<bool>() ? "true" : "false";
        } else if (value.is_number()) {
            values_[key] = value.dump();
        } else {
            error = "the value of '" + key + "' is not a string, number or boolean";
            return false;
        }
    }
    return true;
}

std::optional<std::string> AppSettings::Find(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return std::nullopt;
    }
    return it->second;
}

// A key set to empty text returns that empty text, not the fallback.
std::string AppSettings::GetString(std::string_view key, std::string_view fallback) const {
    const auto value = Find(key);
    return value ? *value : std::string(fallback);
}

double AppSettings::GetNumber(std::string_view key, double fallback) const {
    const auto value = Find(key);
    // Without the empty test, strtod would consume nothing, match the end and give 0. Text such as
    // "12ms" fails the end test below.
    if (!value || value->empty()) {
        return fallback;
    }
    char* end = nullptr;
    const double number = std::strtod(value->c_str(), &end);
    return end == value->c_str() + value->size() ? number : fallback;
}

bool AppSettings::GetBool(std::string_view key, bool fallback) const {
    const auto value = Find(key);
    if (!value) {
        return fallback;
    }
    // The match is exact: a JSON 1 is stored as "1" and counts as true, while "True" or "1.0"
    // gives the fallback.
    if (*value == "true" || *value == "1" || *value == "on") {
        return true;
    }
    if (*value == "false" || *value == "0" || *value == "off") {
        return false;
    }
    return fallback;
}

}  // namespace platform
