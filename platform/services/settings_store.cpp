#include "platform/services/settings_store.h"

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/data_storage.h"
#include "platform/core/log.h"
#include "platform/core/private_files.h"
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
// Rows the game cannot read are kept here, with why and when they were moved.
constexpr const char* kCreateQuarantine =
    "CREATE TABLE IF NOT EXISTS prefs_quarantine (key, value, reason TEXT NOT NULL, moved TEXT "
    "NOT NULL)";
// Why the game cannot read a row of prefs, or NULL for a row it can. The load and the move into
// quarantine share this one test, so the rows kept out of memory are the rows moved.
constexpr std::string_view kUnreadableReason =
    "CASE WHEN typeof(key) <> 'text' THEN 'the key is ' || typeof(key) "
    "WHEN typeof(value) = 'text' THEN NULL "
    "WHEN typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647 THEN NULL "
    "WHEN typeof(value) = 'integer' THEN 'the value is out of the 32-bit range' "
    "ELSE 'the value is ' || typeof(value) END";
// How many unreadable keys the log line names; the quarantine table holds them all.
constexpr std::size_t kLoggedKeys = 5;
constexpr std::size_t kLoggedKeyBytes = 60;

// A file that holds something other than a store this class could have written.
class DamagedFile : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::runtime_error Unusable(const fs::path& file, std::string_view detail) {
    return std::runtime_error("Settings store cannot use " + file.string() + ": " +
                              std::string(detail));
}

// SQLite could not go on for want of space (a full disk, a quota reached).
class NoSpace : public std::runtime_error {
public:
    NoSpace(const fs::path& file, std::string detail)
        : std::runtime_error(Unusable(file, detail).what()), detail_(std::move(detail)) {}
    const std::string& detail() const { return detail_; }

private:
    std::string detail_;
};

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

bool IsNoSpace(sqlite3* db, int rc) {
    const int primary = rc & 0xff;
    const int systemError = db != nullptr ? sqlite3_system_errno(db) : 0;
    return primary == SQLITE_FULL ||
           (primary == SQLITE_IOERR && (systemError == ENOSPC || systemError == EDQUOT));
}

// Trouble that may pass (no space, another program's lock, a failing disk): the store goes on
// from memory and tries again, as a write during play does.
bool MayPass(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_FULL || primary == SQLITE_IOERR || primary == SQLITE_BUSY ||
           primary == SQLITE_LOCKED;
}

// Corruption means the file is moved aside; anything else (no access, no space) is fatal.
[[noreturn]] void Fail(sqlite3* db, int rc, const fs::path& file) {
    const int primary = rc & 0xff;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) {
        throw DamagedFile(ErrorText(db, rc));
    }
    if (IsNoSpace(db, rc)) {
        throw NoSpace(file, ErrorText(db, rc));
    }
    throw Unusable(file, ErrorText(db, rc));
}

// A key as one log line names it: quoted, cut short.
std::string Quoted(std::string_view key) {
    const bool cut = key.size() > kLoggedKeyBytes;
    return "\"" + Utf8::Repaired(key.substr(0, kLoggedKeyBytes)) + (cut ? "…" : "") + "\"";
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
    // Closing promises the commits are on the disk, not only handed to the file system.
    if (db_) {
        DataStorage::FinishFlushing();
    }
}

void SettingsStore::Attach(const fs::path& file) {
    file_ = file;
    std::string noSpace;
    try {
        Load(Locking::Shared);
    } catch (const NoSpace& full) {
        // On a full disk SQLite cannot make the journal's shared index beside the file; a
        // connection that holds the file alone keeps that index in memory and can still read.
        noSpace = full.detail();
        Load(Locking::Alone);
    }
    const int rc = PrepareWrites();
    if (rc != SQLITE_OK && !MayPass(rc)) {
        Fail(db_.get(), rc, file_);
    }
    if (rc == SQLITE_OK && noSpace.empty()) {
        return;
    }
    // Not saving until a write gets through: the space found missing is not there yet.
    unsaved_ = rc != SQLITE_OK ? ErrorText(db_.get(), rc) : noSpace;
    log_.Write("Settings store cannot save to " + file_.string() + " (" + unsaved_ +
               "); the progress in it is kept, and changes are saved once it can");
    SetBusyTimeout(kRetryBusyTimeoutMs);
}

void SettingsStore::Load(Locking locking) {
    values_.clear();
    unreadable_.clear();
    std::error_code missing;
    freshFile_ = !fs::exists(file_, missing) || fs::file_size(file_, missing) == 0;
    // SQLite makes the file and its journals with the umask's mode; these are the player's alone.
    PrivateFiles::Restrict(file_);
    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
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
    if (locking == Locking::Alone) {
        Execute("PRAGMA locking_mode = EXCLUSIVE");
    }

    // Everything that only reads comes first, so a damaged file is moved aside as it was found.
    CheckIntegrity();
    table_ = FindTable();
    if (table_ == Table::Expected || table_ == Table::OtherColumns) {
        LoadValues();
    }
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
}

int SettingsStore::PrepareWrites() {
    // A file made just now holds nothing a power cut could take, so setting it up does not wait
    // for the disk: the Flush after it syncs it.
    constexpr const char* kNoSync = "PRAGMA synchronous = OFF";
    const bool fresh = freshFile_;
    int rc = fresh ? sqlite3_exec(db_.get(), kNoSync, nullptr, nullptr, nullptr) : SQLITE_OK;
    // How commits reach lasting storage depends on where the data dir's files are kept.
    if (rc == SQLITE_OK) {
        rc = sqlite3_exec(db_.get(), DataStorage::SettingsJournal(), nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK && fresh) {
        rc = sqlite3_exec(db_.get(), kNoSync, nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_exec(db_.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    const bool rebuild = table_ == Table::OtherColumns || table_ == Table::Unreadable;
    std::string aside;
    if (rc == SQLITE_OK && rebuild) {
        aside = AsideTableName();
        rc = ExecuteStatement("ALTER TABLE prefs RENAME TO " + aside);
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_exec(db_.get(), kCreateTable, nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) {
        rc = PrepareStatements();
    }
    if (rc == SQLITE_OK && rebuild) {
        rc = CopyValuesIntoTable();
    }
    const bool quarantine = !rebuild && !unreadable_.empty();
    if (rc == SQLITE_OK && quarantine) {
        rc = MoveUnreadableRows();
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        if (sqlite3_get_autocommit(db_.get()) == 0) {
            sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        }
        // Prepared against a table the rollback may have taken away; made again next time.
        upsert_.reset();
        erase_.reset();
        return rc;
    }
    if (rebuild) {
        log_.Write("Settings store " + file_.string() + ": the prefs table has columns the game " +
                   "cannot use; moved it to the table " + aside + " and kept the " +
                   std::to_string(values_.size()) + " keys it could read");
    } else if (quarantine) {
        log_.Write("Settings store " + file_.string() + ": moved " +
                   std::to_string(unreadable_.size()) + " rows the game cannot read (" +
                   UnreadableSummary() +
                   ") to the table prefs_quarantine; every other key keeps its value");
    }
    if (fresh) {
        // Every later commit syncs as the data dir's storage sets.
        if (const int journal =
                sqlite3_exec(db_.get(), DataStorage::SettingsJournal(), nullptr, nullptr, nullptr);
            journal != SQLITE_OK) {
            return journal;
        }
        freshFile_ = false;
    }
    if (rebuild || quarantine || fresh) {
        DataStorage::Flush(file_);
    }
    table_ = Table::Expected;
    unreadable_.clear();
    return SQLITE_OK;
}

int SettingsStore::PrepareStatements() {
    sqlite3_stmt* upsert = nullptr;
    int rc = sqlite3_prepare_v2(db_.get(),
                                "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                                "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                                -1, &upsert, nullptr);
    upsert_.reset(upsert);
    if (rc != SQLITE_OK) {
        return rc;
    }
    sqlite3_stmt* erase = nullptr;
    rc = sqlite3_prepare_v2(db_.get(), "DELETE FROM prefs WHERE key = ?1", -1, &erase, nullptr);
    erase_.reset(erase);
    return rc;
}

int SettingsStore::CopyValuesIntoTable() {
    for (const auto& [key, value] : values_) {
        const int rc = StepWrite(key, &value);
        if (rc != SQLITE_OK) {
            return rc;
        }
    }
    return SQLITE_OK;
}

int SettingsStore::MoveUnreadableRows() {
    const std::string unreadable = "(" + std::string(kUnreadableReason) + ") IS NOT NULL";
    int rc = sqlite3_exec(db_.get(), kCreateQuarantine, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        rc = ExecuteStatement(
            "INSERT INTO prefs_quarantine (key, value, reason, moved) SELECT key, value, " +
            std::string(kUnreadableReason) + ", '" + UtcStamp() + "' FROM prefs WHERE " +
            unreadable);
    }
    if (rc == SQLITE_OK) {
        rc = ExecuteStatement("DELETE FROM prefs WHERE " + unreadable);
    }
    return rc;
}

std::string SettingsStore::UnreadableSummary() const {
    std::string summary;
    for (std::size_t i = 0; i < unreadable_.size() && i < kLoggedKeys; ++i) {
        summary += (i == 0 ? "" : ", ") + Quoted(unreadable_[i].key) + ": " + unreadable_[i].reason;
    }
    if (unreadable_.size() > kLoggedKeys) {
        summary += ", and " + std::to_string(unreadable_.size() - kLoggedKeys) + " more";
    }
    return summary;
}

std::string SettingsStore::AsideTableName() const {
    const std::string base = "prefs_aside_" + UtcStamp();
    std::string name = base;
    for (int n = 1; HasSchemaEntry(name); ++n) {
        name = base + "_" + std::to_string(n);
    }
    return name;
}

bool SettingsStore::HasSchemaEntry(std::string_view name) const {
    const Statement find = Prepare("SELECT type FROM sqlite_schema WHERE name = ?1");
    BindText(find.get(), 1, name);
    return sqlite3_step(find.get()) == SQLITE_ROW;
}

void SettingsStore::Execute(const char* sql) const {
    const int rc = sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Fail(db_.get(), rc, file_);
    }
}

int SettingsStore::ExecuteStatement(const std::string& sql) const {
    return sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, nullptr);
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

SettingsStore::Table SettingsStore::FindTable() const {
    const Statement kind = Prepare("SELECT type FROM sqlite_schema WHERE name = 'prefs'");
    const int found = sqlite3_step(kind.get());
    if (found == SQLITE_ROW && ColumnText(kind.get(), 0) != "table") {
        throw DamagedFile("prefs is a " + std::string(ColumnText(kind.get(), 0)) + ", not a table");
    }
    if (found != SQLITE_ROW && found != SQLITE_DONE) {
        Fail(db_.get(), found, file_);
    }
    if (found == SQLITE_DONE) {
        return Table::Missing;
    }

    const Statement columns =
        Prepare("SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid");
    struct Column {
        std::string_view name, type;
        int pk;
    };
    constexpr Column kExpected[] = {{"key", "TEXT", 1}, {"value", "", 0}};
    std::size_t count = 0;
    bool matches = true;
    bool hasKey = false;
    bool hasValue = false;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
        const std::string_view name = ColumnText(columns.get(), 0);
        matches = matches && count < std::size(kExpected) && name == kExpected[count].name &&
                  ColumnText(columns.get(), 1) == kExpected[count].type &&
                  sqlite3_column_int(columns.get(), 2) == kExpected[count].pk;
        hasKey = hasKey || name == "key";
        hasValue = hasValue || name == "value";
        ++count;
    }
    if (rc != SQLITE_DONE) {
        Fail(db_.get(), rc, file_);
    }
    if (matches && count == std::size(kExpected)) {
        return Table::Expected;
    }
    return hasKey && hasValue ? Table::OtherColumns : Table::Unreadable;
}

void SettingsStore::LoadValues() {
    const std::string sql = "SELECT key, value, " + std::string(kUnreadableReason) + " FROM prefs";
    const Statement rows = Prepare(sql.c_str());
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        // Text an older build stored unchecked is repaired as it is read.
        std::string key = Utf8::Repaired(ColumnText(rows.get(), 0));
        if (sqlite3_column_type(rows.get(), 2) != SQLITE_NULL) {
            unreadable_.push_back({std::move(key), std::string(ColumnText(rows.get(), 2))});
        } else if (sqlite3_column_type(rows.get(), 1) == SQLITE_INTEGER) {
            values_.emplace(std::move(key), sqlite3_column_int(rows.get(), 1));
        } else {
            values_.emplace(std::move(key), Utf8::Repaired(ColumnText(rows.get(), 1)));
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
    } else if (db_ && !upsert_ && !unsaved_.empty()) {
        // Opened on a full disk: what was to be moved at the start is still to be written.
        Save({});
    }
}

void SettingsStore::Save(std::string_view key) {
    if (!db_) {
        return;
    }
    // The file was not ready for writes when opened (a full disk): that is tried first.
    int rc = upsert_ ? SQLITE_OK : PrepareWrites();
    if (rc == SQLITE_OK && !unsavedWrites_.empty()) {
        // IMMEDIATE takes the write lock first, so a busy database fails here and not half-way.
        rc = sqlite3_exec(db_.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) {
            rc = StepUnsaved();
        }
        if (rc == SQLITE_OK) {
            rc = sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, nullptr);
        }
        if (rc == SQLITE_OK) {
            DataStorage::Flush(file_);
            unsavedWrites_.clear();
        }
    }
    if (rc == SQLITE_OK) {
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
        const int rc = StepWrite(key, value ? &*value : nullptr);
        if (rc != SQLITE_OK) {
            return rc;
        }
    }
    return SQLITE_OK;
}

int SettingsStore::StepWrite(std::string_view key, const Value* value) {
    sqlite3_stmt* statement = value != nullptr ? upsert_.get() : erase_.get();
    BindText(statement, 1, key);
    if (value != nullptr) {
        if (const int* number = std::get_if<int>(value)) {
            sqlite3_bind_int(statement, 2, *number);
        } else {
            BindText(statement, 2, std::get<std::string>(*value));
        }
    }
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void SettingsStore::SetBusyTimeout(int milliseconds) {
    sqlite3_busy_timeout(db_.get(), milliseconds);
}

}  // namespace platform
