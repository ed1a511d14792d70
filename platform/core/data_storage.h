#pragma once
// How this build keeps the data dir's files. A desktop's file system keeps them as written; the
// page holds them in memory and copies them to the browser's storage.

#include <filesystem>

namespace platform {

struct DataStorage {
    // The SQLite statements that set how the settings store journals and syncs its commits. On a
    // desktop: WAL, each commit in the file when it returns (a killed process loses nothing),
    // synced to the disk by Flush off the caller's thread. In the page a sync would copy the whole
    // data dir to the browser's storage in the middle of a commit, so SQLite does not sync and
    // Flush copies the finished commit; a rollback journal, as a growing WAL file would be copied
    // each time.
    static const char* SettingsJournal();
    // Makes the data dir's writes so far lasting; the settings store calls it after each commit
    // to `file`. Returns at once: the sync (desktop) or copy (page) runs in the background, and
    // requests made while one runs are merged into one more after it, so the last write is
    // never left out.
    static void Flush(const std::filesystem::path& file);
    // Waits until every Flush asked for so far is done (the settings store closing).
    static void FinishFlushing();
    // Whether other accounts may reach the data dir's files, so that they must be kept private:
    // on a desktop, yes; the page's files in memory belong to the page alone.
    static bool SharedWithOtherAccounts();
};

}  // namespace platform
