#pragma once
// One packaged configuration record as JSON, with typed field reads that fall back to defaults.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/assets.h"

class ConfigFile {
public:
    // A missing file or one that is not a JSON object leaves an empty record and a log line.
    ConfigFile(const platform::Assets& assets, std::string_view path);

    const nlohmann::json& root() const { return root_; }
    const std::string& path() const { return path_; }

    // An absent field gives the fallback quietly; a field of the wrong type also logs a line.
    const nlohmann::json& Object(const nlohmann::json& record, std::string_view field) const;
    std::string String(const nlohmann::json& record, std::string_view field) const;
    bool Bool(const nlohmann::json& record, std::string_view field, bool fallback) const;
    int Int(const nlohmann::json& record, std::string_view field, int fallback) const;

private:
    // The field when it holds the wanted type, else null.
    const nlohmann::json* Field(const nlohmann::json& record, std::string_view field,
                                nlohmann::json::value_t type) const;

    std::string path_;
    nlohmann::json root_ = nlohmann::json::object();
};
