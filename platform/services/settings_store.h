#pragma once
// The persistent key-value store of integers and strings, one SQLite file in the data dir.
// Every write is its own committed transaction; reads come from an in-memory copy.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace platform {

class LogSink;

class SettingsStore {
public:
    using Value = std::variant<int, std::string>;

    // Opens or creates the store. A damaged or non-database file is moved aside (kept, renamed)
    // with one log line, and a fresh store starts from defaults. An empty path keeps the store
    // in memory only. Throws std::runtime_error, naming the path, when the file cannot be
    // created or written.
    static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& file, LogSink& log);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // A key stored with the other type reads as the default.
    int GetInt(std::string_view key, int defaultValue) const;
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    bool HasKey(std::string_view key) const;

    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);

    // Every stored key with its value, in key order.
    const std::map<std::string, Value, std::less<>>& All() const { return values_; }

private:
    SettingsStore(sqlite3* db, LogSink& log);
    void Write(std::string_view key, const Value& value);

    sqlite3* db_;
    LogSink& log_;
    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace platform
