#include "platform/services/settings_store.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "platform/core/data_storage.h"
#include "platform/core/log.h"
#include "platform/core/utf8.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// How long a write waits for another process (a backup, a database tool) that holds the lock
// for a moment.
constexpr int kBusyTimeoutMs = 2000;
// While writes are not being saved, each new one tries again without holding the game up.
constexpr int kRetryBusyTimeoutMs = 10;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) "
    "WITHOUT ROWID";

// A file that holds something other than a store this class could have written.
class DamagedFile : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::runtime_error Unusable(const fs::path& file, std::string_view detail) {
    return std::runtime_error("Settings store cannot use " + file.string() + ": " +
                              std::string(detail));
}

// SQLite's message, with the system's reason when the file system refused.
std::string ErrorText(sqlite3* db, int rc) {
    std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    const int primary = rc & 0xff;
    const int systemError = db != nullptr ? sqlite3_system_errno(db) : 0;
    if ((primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_FULL) &&
        systemError != 0) {
        text += ": " + std::generic_category().message(systemError);
    }
    return text;
}

// Corruption means the file is moved aside; anything else (no access, no space) is fatal.
[[noreturn]] void Fail(sqlite3* db, int rc, const fs::path& file) {
    const int primary = rc & 0xff;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) {
        throw DamagedFile(ErrorText(db, rc));
    }
    throw Unusable(file, ErrorText(db, rc));
}

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // A null pointer would bind SQL NULL, so an empty view still binds an empty text.
    sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(),
                        SQLITE_STATIC, SQLITE_UTF8);
}

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text == nullptr
               ? std::string_view()
               : std::string_view(
                     text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

fs::path WithSuffix(fs::path file, std::string_view suffix) {
    file += suffix;
    return file;
}

// A name beside the file that no earlier damaged copy holds yet.
fs::path AsidePath(const fs::path& file) {
    const fs::path base = WithSuffix(file, ".damaged-" + UtcStamp());
    fs::path candidate = base;
    std::error_code error;
    for (int n = 1; fs::exists(candidate, error); ++n) {
        candidate = WithSuffix(base, "-" + std::to_string(n));
    }
    return candidate;
}

// The journals belong to the damaged copy; left beside the fresh store, SQLite would discard
// them or replay them onto it.
void MoveAside(const fs::path& file, const fs::path& aside) {
    std::error_code error;
    fs::rename(file, aside, error);
    if (error) {
        throw Unusable(file, "cannot move the damaged file aside: " + error.message());
    }
    for (const std::string_view suffix : {"-wal", "-shm", "-journal"}) {
        const fs::path journal = WithSuffix(file, suffix);
        if (fs::exists(journal, error)) {
            fs::rename(journal, WithSuffix(aside, suffix), error);
        }
    }
}

}  // namespace

void SettingsStore::DatabaseCloser::operator()(sqlite3* db) const {
    sqlite3_close(db);
}

void SettingsStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

std::unique_ptr<SettingsStore> SettingsStore::Open(const fs::path& file, LogSink& log) {
    std::unique_ptr<SettingsStore> store(new SettingsStore(log));
    if (file.empty()) {
        return store;
    }
    try {
        store->Attach(file);
    } catch (const DamagedFile& damage) {
        // Closes the file before it is renamed.
        store.reset(new SettingsStore(log));
        const fs::path aside = AsidePath(file);
        MoveAside(file, aside);
        log.Write("Settings store " + file.string() + " is damaged (" + damage.what() +
                  "); moved it to " + aside.string() + " and started from defaults");
        try {
            store->Attach(file);
        } catch (const DamagedFile& again) {
            throw Unusable(file, again.what());
        }
    }
    return store;
}

SettingsStore::~SettingsStore() {
    // A last try for what could not be saved during the run.
    RetrySaving();
}

void SettingsStore::Attach(const fs::path& file) {
    file_ = file;
    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw);
    if (opened != SQLITE_OK) {
        Fail(raw, opened, file_);
    }
    // SQLite falls back to reading when it may not write; that store could never save.
    if (sqlite3_db_readonly(raw, "main") == 1) {
        throw Unusable(file_, "the file is read-only");
    }
    SetBusyTimeout(kBusyTimeoutMs);
    // Until the file has passed its checks, closing must not fold a leftover journal into it.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Everything that only reads comes first, so a damaged file is moved aside as it was found.
    CheckIntegrity();
    if (HasTable()) {
        LoadValues();
    }
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    // How commits reach lasting storage depends on where the data dir's files are kept.
    for (const char* sql : {DataStorage::SettingsJournal(), kCreateTable}) {
        const int rc = sqlite3_exec(raw, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            Fail(raw, rc, file_);
        }
    }
    upsert_ = Prepare(
        "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
        "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
    erase_ = Prepare("DELETE FROM prefs WHERE key = ?1");
}

void SettingsStore::CheckIntegrity() const {
    const Statement check = Prepare("PRAGMA quick_check");
    const int rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) {
        Fail(db_.get(), rc, file_);
    }
    if (ColumnText(check.get(), 0) != "ok") {
        throw DamagedFile(std::string(ColumnText(check.get(), 0)));
    }
}

bool SettingsStore::HasTable() const {
    const Statement columns =
        Prepare("SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid");
    struct Column {
        std::string_view name, type;
        int pk;
    };
    constexpr Column kExpected[] = {{"key", "TEXT", 1}, {"value", "", 0}};
    std::size_t count = 0;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
        const bool matches = count < std::size(kExpected) &&
                             ColumnText(columns.get(), 0) == kExpected[count].name &&
                             ColumnText(columns.get(), 1) == kExpected[count].type &&
                             sqlite3_column_int(columns.get(), 2) == kExpected[count].pk;
        if (!matches) {
            throw DamagedFile("the prefs table has the wrong columns");
        }
        ++count;
    }
    if (rc != SQLITE_DONE) {
        Fail(db_.get(), rc, file_);
    }
    // No columns at all: the table is not there yet and will be created.
    if (count != 0 && count != std::size(kExpected)) {
        throw DamagedFile("the prefs table has the wrong columns");
    }
    return count != 0;
}

void SettingsStore::LoadValues() {
    const Statement rows = Prepare("SELECT key, value FROM prefs");
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        // Text an older build stored unchecked is repaired as it is read.
        std::string key = Utf8::Repaired(ColumnText(rows.get(), 0));
        switch (sqlite3_column_type(rows.get(), 1)) {
            case SQLITE_INTEGER: {
                const std::int64_t number = sqlite3_column_int64(rows.get(), 1);
                if (number < std::numeric_limits<int>::min() ||
                    number > std::numeric_limits<int>::max()) {
                    throw DamagedFile("the value of \"" + key + "\" is out of range");
                }
                values_.emplace(std::move(key), static_cast<int>(number));
                break;
            }
            case SQLITE_TEXT:
                values_.emplace(std::move(key), Utf8::Repaired(ColumnText(rows.get(), 1)));
                break;
            default:
                throw DamagedFile("the value of \"" + key + "\" is neither an integer nor a text");
        }
    }
    if (rc != SQLITE_DONE) {
        Fail(db_.get(), rc, file_);
    }
}

SettingsStore::Statement SettingsStore::Prepare(const char* sql) const {
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v2(db_.get(), sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) {
        Fail(db_.get(), rc, file_);
    }
    return Statement(statement);
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return defaultValue;
    }
    const int* number = std::get_if<int>(&it->second);
    return number != nullptr ? *number : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return std::string(defaultValue);
    }
    const std::string* text = std::get_if<std::string>(&it->second);
    return text != nullptr ? *text : std::string(defaultValue);
}

bool SettingsStore::HasKey(std::string_view key) const {
    return values_.contains(key);
}

void SettingsStore::SetInt(std::string_view key, int value) {
    Write(key, Value(value));
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    Write(key, Value(Utf8::Repaired(value)));
}

void SettingsStore::DeleteKey(std::string_view rawKey) {
    const std::string key = Utf8::Repaired(rawKey);
    const auto it = values_.find(key);
    if (it != values_.end()) {
        values_.erase(it);
    }
    if (!db_) {
        return;
    }
    // Saved even for a key missing from memory, in case an earlier delete failed to save.
    unsavedWrites_.insert_or_assign(key, std::nullopt);
    Save(key);
}

void SettingsStore::Write(std::string_view rawKey, Value value) {
    const std::string key = Utf8::Repaired(rawKey);
    if (db_) {
        unsavedWrites_.insert_or_assign(key, value);
    }
    values_.insert_or_assign(key, std::move(value));
    Save(key);
}

void SettingsStore::RetrySaving() {
    if (!unsavedWrites_.empty()) {
        Save(unsavedWrites_.begin()->first);
    }
}

void SettingsStore::Save(std::string_view key) {
    if (!db_ || unsavedWrites_.empty()) {
        return;
    }
    // IMMEDIATE takes the write lock first, so a busy database fails here and not half-way.
    int rc = sqlite3_exec(db_.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        rc = StepUnsaved();
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) {
        DataStorage::Flush(file_);
        unsavedWrites_.clear();
        if (!unsaved_.empty()) {
            unsaved_.clear();
            SetBusyTimeout(kBusyTimeoutMs);
        }
        return;
    }
    const std::string detail = ErrorText(db_.get(), rc);
    // A failed COMMIT can leave the transaction open; the writes go again in a fresh one.
    if (sqlite3_get_autocommit(db_.get()) == 0) {
        sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    if (unsaved_.empty()) {
        log_.Write("Settings store could not save \"" + std::string(key) + "\" to " +
                   file_.string() + " (" + detail +
                   "); the change is kept and saved again with the next change");
        // Each later change tries again; while the trouble lasts it does not hold the game up.
        SetBusyTimeout(kRetryBusyTimeoutMs);
    }
    unsaved_ = detail;
}

int SettingsStore::StepUnsaved() {
    for (const auto& [key, value] : unsavedWrites_) {
        sqlite3_stmt* statement = value ? upsert_.get() : erase_.get();
        BindText(statement, 1, key);
        if (value) {
            if (const int* number = std::get_if<int>(&*value)) {
                sqlite3_bind_int(statement, 2, *number);
            } else {
                BindText(statement, 2, std::get<std::string>(*value));
            }
        }
        const int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (rc != SQLITE_DONE) {
            return rc;
        }
    }
    return SQLITE_OK;
}

void SettingsStore::SetBusyTimeout(int milliseconds) {
    sqlite3_busy_timeout(db_.get(), milliseconds);
}

}  // namespace platform
