// The data dir on the machine's own file system: SQLite syncs each commit to disk itself.

#include "platform/core/data_storage.h"

namespace platform {

// A write survives a killed process and a power cut.
const char* DataStorage::SettingsJournal() {
    return "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL";
}

void DataStorage::Flush(const std::filesystem::path&) {}

bool DataStorage::SharedWithOtherAccounts() {
    return true;
}

}  // namespace platform
