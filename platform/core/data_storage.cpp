// The data dir on the machine's own file system: SQLite syncs each commit to disk itself.

#include "platform/core/data_storage.h"

namespace platform {

const char* DataStorage::SettingsJournalMode() {
    return "WAL";
}

void DataStorage::Flush(const std::filesystem::path&) {}

}  // namespace platform
