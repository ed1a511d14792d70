// The page's data dir: files in memory, copied to IndexedDB by the page's script
// (page_environment.js) after each committed save.

#include <emscripten.h>

#include "platform/core/data_storage.h"

namespace platform {

namespace {

// The page's script mounts the data dir and defines the copy; it marks `file` as changed and
// merges requests that come while a copy runs.
EM_JS(void, FlushPageDataDir, (const char* file), { Module['flushDataDir'](UTF8ToString(file)); });

}  // namespace

// Emscripten syncs a file by copying its whole mount to IndexedDB, the game waiting meanwhile;
// each commit would make several such copies, some holding a half-done commit. Without syncs
// and with the journal deleted at the end of each commit, Flush's copy is the finished database
// file alone.
const char* DataStorage::SettingsJournal() {
    return "PRAGMA journal_mode = DELETE; PRAGMA synchronous = OFF";
}

void DataStorage::Flush(const std::filesystem::path& file) {
    FlushPageDataDir(file.c_str());
}

// The page's script finishes its copies itself, also after the game has stopped.
void DataStorage::FinishFlushing() {}

bool DataStorage::SharedWithOtherAccounts() {
    return false;
}

}  // namespace platform
