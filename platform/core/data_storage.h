#pragma once
// How this build keeps the data dir's files. A desktop's file system keeps them as written; the
// page holds them in memory and copies them to the browser's storage.

#include <filesystem>

namespace platform {

struct DataStorage {
    // The settings store's SQLite journal mode: WAL where each commit goes straight to disk, a
    // rollback journal where every changed file is copied whole after a commit (a growing WAL
    // file would be copied again at every save).
    static const char* SettingsJournalMode();
    // Makes the data dir's writes so far lasting; the settings store calls it after each commit
    // to `file`. Returns at once. Where a copy is needed it runs in the background; requests made
    // while one runs are merged into one more copy after it, so the last write is never left out.
    static void Flush(const std::filesystem::path& file);
};

}  // namespace platform
