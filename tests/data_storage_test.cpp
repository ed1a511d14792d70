#include "platform/core/data_storage.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using platform::DataStorage;

// Flush returns at once and syncs later; FinishFlushing must come back once every request so
// far is done, whatever the files were, and the syncing must go on for requests after it.
TEST(DataStorageTest, FinishingWaitsOutEveryKindOfRequestAndFlushingGoesOnAfterwards) {
    std::string pattern = (fs::temp_directory_path() / "greyhide-storage-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const fs::path store = dir / "prefs.sqlite3";
    std::ofstream(store) << "data";
    std::ofstream(dir / "prefs.sqlite3-wal") << "journal";
    const fs::path requests[] = {
        store,                      // a file with its journal beside it
        dir / "other.sqlite3",      // a file not made yet
        dir / "gone" / "x.sqlite",  // in a directory that is not there
        store,                      // asked again while the first may still run
    };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        for (int repeat = 0; repeat < 20; ++repeat) {
            for (const fs::path& file : requests) {
                DataStorage::Flush(file);
            }
        }
        DataStorage::FinishFlushing();
        // Finishing with nothing asked for returns too.
        DataStorage::FinishFlushing();
    }
    std::string kept;
    std::ifstream(store) >> kept;
    EXPECT_EQ(kept, "data") << "a sync leaves the file as it was";
    fs::remove_all(dir);
}

// A sync that fails (here a file the kernel cannot sync: /proc's) is logged, once, on the
// thread that asked, when it next asks or finishes: a commit that did not reach the disk would
// be lost to a power cut, and nobody would know.
TEST(DataStorageTest, ASyncThatFailsIsLoggedOnceByTheAskingThread) {
    const fs::path unsyncable = "/proc/self/status";
    testing::internal::CaptureStderr();
    DataStorage::Flush(unsyncable);
    DataStorage::FinishFlushing();
    DataStorage::Flush(unsyncable);
    DataStorage::FinishFlushing();
    const std::string logged = testing::internal::GetCapturedStderr();
    const std::string line = "cannot sync /proc/self/status";
    const std::size_t first = logged.find(line);
    ASSERT_NE(first, std::string::npos) << logged;
    EXPECT_EQ(logged.find(line, first + 1), std::string::npos) << "logged once: " << logged;
}

}  // namespace
