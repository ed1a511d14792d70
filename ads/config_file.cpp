/*
 * Loads a JSON file once and answers typed reads from it without throwing on malformed text. The
 * constructor leaves root_ an empty object on failure, so later reads find no fields and return
 * their defaults. The typed readers share Field, which separates a usable value from an absent or
 * mistyped one.
 */
#include "ads/config_file.h"

#include <limits>

#include "platform/core/log.h"

namespace {

// Object returns a reference, so its fallback has to outlive the call; a static object does.
const nlohmann::json& EmptyObject() {
    static const nlohmann::json empty = nlohmann::json::object();
    return empty;
}

bool HasType(const nlohmann::json& value, nlohmann::json::value_t type) {
    // The parser stores non-negative integers as unsigned, a different type tag. Comparing tags
    // directly would reject 12 and accept -12; is_number_integer takes both.
    if (type == nlohmann::json::value_t::number_integer) {
        return value.is_number_integer();
    }
    return value.type() == type;
}

}  // namespace

ConfigFile::ConfigFile(const platform::Assets& assets, std::string_view path) : path_(path) {
    const auto text = assets.ReadText(path);
    if (!text) {
        platform::Log::Write("Config: cannot read " + path_);
        return;
    }
    // The last argument turns exceptions off, so a syntax error comes back as a discarded value.
    nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        platform::Log::Write("Config: " + path_ + " is not a JSON object");
        return;
    }
    root_ = std::move(parsed);
}

const nlohmann::json* ConfigFile::Field(const nlohmann::json& record, std::string_view field,
                                        nlohmann::json::value_t type) const {
    const auto it = record.find(field);
    if (it == record.end()) {
        return nullptr;
    }
    if (!HasType(*it, type)) {
        platform::Log::Write("Config: " + path_ + ": " + std::string(field) +
                             " has the wrong type and is left at its default");
        return nullptr;
    }
    // Points into the given record and is valid as long as that record lives unchanged.
    return &*it;
}

const nlohmann::json& ConfigFile::Object(const nlohmann::json& record,
                                         std::string_view field) const {
    const nlohmann::json* value = Field(record, field, nlohmann::json::value_t::object);
    return value != nullptr ? *value : EmptyObject();
}

std::string ConfigFile::String(const nlohmann::json& record, std::string_view field) const {
    const nlohmann::json* value = Field(record, field, nlohmann::json::value_t::string);
    return value != nullptr ? value->get<std::string>() : std::string();
}

bool ConfigFile::Bool(const nlohmann::json& record, std::string_view field, bool fallback) const {
    const nlohmann::json* value = Field(record, field, nlohmann::json::value_t::boolean);
    return value != nullptr ? value->get<bool>() : fallback;
}

int ConfigFile::Int(const nlohmann::json& record, std::string_view field, int fallback) const {
    const nlohmann::json* value = Field(record, field, nlohmann::json::value_t::number_integer);
    if (value == nullptr) {
        return fallback;
    }
    // Read in a wider type so the range can be checked before narrowing: 3000000000 exceeds
    // 2147483647 and gives the fallback.
    const auto number = value->get<long long>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
        platform::Log::Write("Config: " + path_ + ": " + std::string(field) + " is out of range");
        return fallback;
    }
    return static_cast<int>(number);
}
