#pragma once
// The player's persistent key-value store of integers and strings, as the engine hands it to
// game code; the services layer keeps it on disk (SettingsStore).

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

class Preferences {
public:
    using Value = std::variant<int, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

    virtual ~Preferences() = default;

    // A key stored with the other type reads as the default.
    virtual int GetInt(std::string_view key, int defaultValue) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
    virtual bool HasKey(std::string_view key) const = 0;

    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;

    // Every stored key with its value, in key order.
    virtual const Values& All() const = 0;

    // Why some writes are not saved yet (they are kept and tried again); empty when all are.
    virtual std::string_view unsavedReason() const { return {}; }
    // Tries once more to save the writes that could not be saved.
    virtual void RetrySaving() {}
};

}  // namespace platform
