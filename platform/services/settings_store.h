#pragma once
// The persistent key-value store of integers and strings, one SQLite file in the data dir.
// Every write is committed at once; one that cannot be (a full disk, a lock held too long) is
// kept in memory and committed with the next write or retry. Reads come from an in-memory copy.
// Text enters as valid UTF-8: invalid bytes, written or found in the file, become U+FFFD.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/preferences.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class LogSink;

class SettingsStore final : public Preferences {
public:
    // Opens or creates the store. A damaged or non-database file is moved aside (kept, renamed)
    // with one log line, and a fresh store starts from defaults. Rows the game cannot read (a
    // value of another type or out of range, a table of other columns) are moved into a table
    // of their own in the file, with one log line, and every other key keeps its value. A file
    // that can be read but not written for now (a full disk) opens with its values, one log
    // line, and writes kept unsaved as during play. An empty path keeps the store in memory
    // only. Throws std::runtime_error, naming the path, when the file cannot be created, read
    // or ever written.
    static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& file, LogSink& log);
    ~SettingsStore() override;
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    int GetInt(std::string_view key, int defaultValue) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    bool HasKey(std::string_view key) const override;

    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;

    const Values& All() const override { return values_; }
    std::string_view unsavedReason() const override { return unsaved_; }
    void RetrySaving() override;

private:
    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    // Shared: other programs may read the file while the game runs. Alone: the connection
    // holds the file for the run, which needs no space beside it.
    enum class Locking { Shared, Alone };
    // The prefs table as found: absent, as this class makes it, with the key and value columns
    // among others, or without them.
    enum class Table { Missing, Expected, OtherColumns, Unreadable };
    struct UnreadableRow {
        std::string key, reason;
    };

    explicit SettingsStore(LogSink& log) : log_(log) {}
    // Opens the file, loads it and readies it for writes; throws on a damaged or unusable file.
    void Attach(const std::filesystem::path& file);
    // Opens the file, checks it and loads every row it can read, only reading.
    void Load(Locking locking);
    // The journal, the table, the moves of what the game cannot read and the statements, in one
    // transaction; SQLite's result. Tried again with each write until it succeeds.
    int PrepareWrites();
    int PrepareStatements();
    int CopyValuesIntoTable();
    int MoveUnreadableRows();
    std::string UnreadableSummary() const;
    std::string AsideTableName() const;
    bool HasSchemaEntry(std::string_view name) const;
    void Execute(const char* sql) const;
    int ExecuteStatement(const std::string& sql) const;
    void CheckIntegrity() const;
    Table FindTable() const;
    void LoadValues();
    Statement Prepare(const char* sql) const;
    void Write(std::string_view key, Value value);
    // Commits every unsaved write in one transaction; on failure they stay unsaved, and the
    // first failure of a run of them is logged, naming `key`, the write that met it.
    void Save(std::string_view key);
    // Runs the unsaved writes inside the open transaction; SQLite's result.
    int StepUnsaved();
    // One upsert, or a deletion without a value; SQLite's result.
    int StepWrite(std::string_view key, const Value* value);
    void SetBusyTimeout(int milliseconds);

    LogSink& log_;
    std::filesystem::path file_;
    Values values_;
    Table table_ = Table::Missing;
    bool freshFile_ = false;  // made by this run or found empty, until it is set up
    // Found on loading, moved into quarantine once the file can be written.
    std::vector<UnreadableRow> unreadable_;
    // Writes not on disk yet, by key; no value for a deletion.
    std::map<std::string, std::optional<Value>, std::less<>> unsavedWrites_;
    std::string unsaved_;  // why they are not, for the player and the automation
    // Declared before the statements so that they are finalized before it closes.
    Database db_;
    Statement upsert_;
    Statement erase_;
};

}  // namespace platform
