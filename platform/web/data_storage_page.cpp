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

// Each commit rewrites the file in place in memory; a rollback journal leaves nothing beside it
// between commits, so each copy is the small database file alone.
const char* DataStorage::SettingsJournalMode() {
    return "DELETE";
}

void DataStorage::Flush(const std::filesystem::path& file) {
    FlushPageDataDir(file.c_str());
}

}  // namespace platform
