/*
 * Checks that a key-value settings store kept in an SQLite file gives back what was written,
 * through reopening, kills, locks, full disks, damaged files and rows it cannot read. The tests
 * share a fixture that supplies a temporary directory and one log sink, so the number of log lines
 * is checked as closely as the values. A typical test prepares the file, opens a store in an inner
 * scope, changes it, lets it close, then compares a second store opened on the same path. The
 * parameterized suites run one body over a table of cases whose functions or SQL build the
 * starting state. The last tests start an engine and check which store and files it ends up with.
 */
#include "platform/services/settings_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <stdexcept>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/standard_services.h"

namespace {

namespace fs = std::filesystem;
using platform::SettingsStore;
using ::testing::HasSubstr;
using Values = std::map<std::string, SettingsStore::Value, std::less<>>;

// A file that cannot be opened reads as an empty string, so a caller that needs the file to be
// there has to check that separately.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    // The temporary stream is flushed and closed at the end of this statement, so the bytes are in
    // the file when the function returns. Old content is replaced, not appended to.
    std::ofstream(file, std::ios::binary) << bytes;
}

// Runs statements on the file with a plain connection, as another program would.
void RunSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // A fatal assertion returns from this helper only; the calling test goes on and is marked as
    // failed.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // One call runs several statements separated by semicolons, stopping at the first that fails.
    // The check is non-fatal so that the connection below is still closed.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Reads every key back through the typed getters, with defaults that no stored value uses.
void ExpectHolds(const SettingsStore& store, const Values& expected) {
    // Comparing the whole map also catches keys that should not be there, which the loop over the
    // expected keys would miss.
    EXPECT_EQ(store.All(), expected);
    for (const auto& [key, value] : expected) {
        EXPECT_TRUE(store.HasKey(key)) << key;
        if (const int* number = std::get_if<int>(&value)) {
            // Flipping the lowest bit gives a default that differs from the stored number and
            // cannot overflow: 0 gives 1, and INT_MAX gives INT_MAX - 1, where adding one would be
            // undefined.
            EXPECT_EQ(store.GetInt(key, *number ^ 1), *number) << key;
            // Reading a number as text must give the default, not the number written out as
            // digits.
            EXPECT_EQ(store.GetString(key, "<default>"), "<default>") << key;
        } else {
            EXPECT_EQ(store.GetString(key, "<default>"), std::get<std::string>(value)) << key;
            // The same rule the other way round: the text "42" read as a number gives 12345, not
            // 42.
            EXPECT_EQ(store.GetInt(key, 12345), 12345) << key;
        }
    }
}

// Gives each test a directory of its own and a quiet log. Derived suites reuse the same path and
// log, so lines from every store opened with log_ during one test add up.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // buffer, and it holds the real directory name afterwards.
        std::string pattern = (fs::temp_directory_path() / "greyhide-settings-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        log_.SetEchoToStderr(false);
    }
    // Runs after the test body's locals are gone, so stores held there are closed and a small disk
    // mounted there is unmounted before the tree is deleted.
    void TearDown() override { fs::remove_all(dir_); }

    fs::path File() const { return dir_ / "prefs.sqlite3"; }
    std::unique_ptr<SettingsStore> OpenStore() { return SettingsStore::Open(File(), log_); }

    fs::path dir_;
    platform::LogSink log_;
};

TEST_F(SettingsStoreTest, ValuesRoundTripAndSurviveReopen) {
    // The extremes of int, an empty key, an empty text that must still count as present, quotes
    // and SQL inside a key, a NUL inside a text, and a text of 100,000 bytes, longer than the
    // largest SQLite page of 65,536. "Digits" must come back as text although it looks like a
    // number.
    const Values values = {
        {"SoundSettings_SaveKey", 0},
        {"RuneCount_SaveKey", INT_MAX},
        {"LevelStars_SaveKey10", INT_MIN},
        {"CurrentCharacter_SaveKey3VideoShowed_SaveKey", -1},
        {"PersonolizedAdsCheck.NonPersonKey", std::string("1")},
        {"Digits", std::string("42")},
        {"EmptyText", std::string()},
        {"Unicode", std::string("Привет, 世界")},
        {"'; DROP TABLE prefs; --", std::string("it's \"quoted\"")},
        {"", 7},
        {"WithNul", std::string("a\0b", 3)},
        {"Long", std::string(100000, 'x')},
    };
    {
        const auto store = OpenStore();
        EXPECT_TRUE(store->All().empty());
        for (const auto& [key, value] : values) {
            if (const int* number = std::get_if<int>(&value)) {
                store->SetInt(key, *number);
            } else {
                store->SetString(key, std::get<std::string>(value));
            }
        }
        ExpectHolds(*store, values);
    }
    // The temporary store lives until the end of the full statement, so it is open during the
    // checks and closed before the next line.
    ExpectHolds(*OpenStore(), values);
    // Ordinary use must log nothing; the failure tests rely on this when they count lines.
    EXPECT_TRUE(log_.lines().empty());
}

// A case-insensitive or space-trimming comparison in the database would merge these keys into one
// row, and the reopened store would hold fewer than three.
TEST_F(SettingsStoreTest, KeysAreExactAndCaseSensitive) {
    {
        const auto store = OpenStore();
        store->SetInt("Key", 1);
        store->SetInt("key", 2);
        store->SetInt("Key ", 3);
        EXPECT_FALSE(store->HasKey("KEY"));
        EXPECT_EQ(store->GetInt("KEY", -1), -1);
    }
    ExpectHolds(*OpenStore(), {{"Key", 1}, {"key", 2}, {"Key ", 3}});
}

// Covers both directions, number to text and text to number. A key holds one value of one type, so
// the earlier one must be gone from the file as well as from memory.
TEST_F(SettingsStoreTest, WritingTheOtherTypeReplacesTheValue) {
    {
        const auto store = OpenStore();
        store->SetInt("Flip", 1);
        store->SetString("Flip", "one");
        store->SetString("Flop", "two");
        store->SetInt("Flop", 2);
        ExpectHolds(*store, {{"Flip", std::string("one")}, {"Flop", 2}});
    }
    ExpectHolds(*OpenStore(), {{"Flip", std::string("one")}, {"Flop", 2}});
}

TEST_F(SettingsStoreTest, DeletedKeysReadAsDefaultAfterReopen) {
    {
        const auto store = OpenStore();
        store->SetInt("PrivacyPolicyApplyWindow.Appear", 1);
        store->SetString("Text", "kept");
        store->SetString("Gone", "soon");
        store->DeleteKey("PrivacyPolicyApplyWindow.Appear");
        store->DeleteKey("Gone");
        // Deleting a key that was never written has no effect and, as the log check at the end
        // shows, is not reported as an error.
        store->DeleteKey("NeverWritten");
        EXPECT_FALSE(store->HasKey("PrivacyPolicyApplyWindow.Appear"));
        EXPECT_EQ(store->GetInt("PrivacyPolicyApplyWindow.Appear", 0), 0);
        EXPECT_EQ(store->GetString("Gone", "default"), "default");
    }
    ExpectHolds(*OpenStore(), {{"Text", std::string("kept")}});
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(SettingsStoreTest, EmptyPathKeepsValuesInMemoryOnly) {
    {
        const auto store = SettingsStore::Open({}, log_);
        store->SetInt("RuneCount_SaveKey", 5);
        store->SetString("Text", "t");
        store->DeleteKey("Text");
        ExpectHolds(*store, {{"RuneCount_SaveKey", 5}});
    }
    // A second store with an empty path starts empty, so such stores share nothing with each
    // other, not even within one process.
    EXPECT_TRUE(SettingsStore::Open({}, log_)->All().empty());
    EXPECT_TRUE(log_.lines().empty());
}

// Runs the writes in a child process that is killed before it can close the store.
void WriteThenGetKilled(const fs::path& file, const std::function<void(SettingsStore&)>& writes) {
    // The child opens its own store after the fork, because an SQLite connection must not be
    // carried across one.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        try {
            platform::LogSink childLog;
            childLog.SetEchoToStderr(false);
            const auto store = SettingsStore::Open(file, childLog);
            writes(*store);
            // SIGKILL cannot be caught, so no destructor runs and the store gets no chance to save
            // anything on the way out.
            raise(SIGKILL);
        } catch (...) {
        }
        // Reached only when opening or writing threw. _exit skips the exit handlers and stream
        // buffers copied from the parent, and the plain exit status makes the parent's signal
        // check fail.
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Requires death by the signal itself. A child that ended in another way may not have finished
    // its writes, and the comparison after it would mean nothing.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
}

TEST_F(SettingsStoreTest, WritesSurviveAKilledProcess) {
    constexpr int kKeys = 40;
    WriteThenGetKilled(File(), [](SettingsStore& store) {
        for (int i = 0; i < kKeys; ++i) {
            store.SetInt("Int" + std::to_string(i), i * 1000);
            store.SetString("Text" + std::to_string(i), std::to_string(i));
        }
        // The delete comes last, so it is the change closest to the kill. Of the 80 keys written,
        // 79 must remain.
        store.DeleteKey("Int0");
    });

    Values expected;
    for (int i = 0; i < kKeys; ++i) {
        if (i != 0) {
            expected.emplace("Int" + std::to_string(i), i * 1000);
        }
        expected.emplace("Text" + std::to_string(i), std::to_string(i));
    }
    ExpectHolds(*OpenStore(), expected);
    EXPECT_TRUE(log_.lines().empty());
}

// A write is in the file when it returns, the disk sync coming after it off the frame thread:
// a kill right after it keeps it, also in the first commit of a reopened file, whose journal
// the last close deleted.
TEST_F(SettingsStoreTest, AKillRightAfterAWriteKeepsItWhateverTheFileHeldBefore) {
    struct Case {
        const char* name;
        Values before;  // saved and closed before the killed run; empty for a fresh file
        std::function<void(SettingsStore&)> writes;
        Values expected;
    };
    const Case cases[] = {
        {"fresh file, one write",
         {},
         [](SettingsStore& store) { store.SetInt("Stars", 3); },
         {{"Stars", 3}}},
        {"reopened file, one overwrite",
         {{"Stars", 1}, {"Name", std::string("a")}},
         [](SettingsStore& store) { store.SetInt("Stars", 2); },
         {{"Stars", 2}, {"Name", std::string("a")}}},
        {"reopened file, a delete last",
         {{"Stars", 1}, {"Runes", 7}},
         [](SettingsStore& store) {
             store.SetInt("Runes", 8);
             store.DeleteKey("Stars");
         },
         {{"Runes", 8}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The store opened at the end of the previous round is already closed, so removing the
        // database file is enough to start the next case afresh.
        fs::remove(File());
        // With no earlier values no store is opened here, and the killed child is the one that
        // creates the file.
        if (!test.before.empty()) {
            const auto store = OpenStore();
            for (const auto& [key, value] : test.before) {
                if (const int* number = std::get_if<int>(&value)) {
                    store->SetInt(key, *number);
                } else {
                    store->SetString(key, std::get<std::string>(value));
                }
            }
        }
        WriteThenGetKilled(File(), test.writes);
        ExpectHolds(*OpenStore(), test.expected);
    }
    EXPECT_TRUE(log_.lines().empty());
}

// On the desktop the store's file is in WAL mode, which another program opening it sees too.
TEST_F(SettingsStoreTest, TheFileIsKeptInWalMode) {
    // The store is opened, written and closed within this statement. WAL mode is recorded in the
    // database file, so a later connection still reports it.
    OpenStore()->SetInt("Level", 1);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* mode = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &mode, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(mode), SQLITE_ROW);
    // The text belongs to the statement and is valid only until it is finalized, so it is compared
    // first.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal");
    sqlite3_finalize(mode);
    sqlite3_close(db);
}

TEST_F(SettingsStoreTest, FailedWriteIsLoggedOnceAndKeptInMemory) {
    const auto store = OpenStore();
    store->SetInt("RuneCount_SaveKey", 1);

    // Another connection holding the write lock makes the next write fail.
    sqlite3* locker = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &locker), SQLITE_OK);
    // In WAL mode this blocks other writers but not readers. The lock is released by this same
    // thread further down, so however long the store waits in the next write, it cannot succeed.
    ASSERT_EQ(sqlite3_exec(locker, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->SetInt("RuneCount_SaveKey", 2);
    sqlite3_exec(locker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(locker);

    ASSERT_EQ(log_.lines().size(), 1u);
    EXPECT_THAT(log_.lines()[0], HasSubstr("RuneCount_SaveKey"));
    EXPECT_THAT(log_.lines()[0], HasSubstr(File().string()));
    // The getter returns the new value although the file still holds 1: memory is updated even
    // when saving fails.
    EXPECT_EQ(store->GetInt("RuneCount_SaveKey", 0), 2);

    // The store goes on saving once the lock is gone.
    store->SetString("After", "saved");
    EXPECT_EQ(log_.lines().size(), 1u);
    // Opens a second store while the first is still open, so the value has to come from the file,
    // not from the first store's memory.
    EXPECT_EQ(OpenStore()->GetString("After", ""), "saved");
}

// A write refused by the lock is not lost: it is saved with the next write or retry, and until
// then the store says why it is not saved.
TEST_F(SettingsStoreTest, AWriteThatCannotBeSavedIsKeptAndSavedLater) {
    const auto store = OpenStore();
    // Saved before the lock is taken, so the delete below has a row in the file to remove and is a
    // real change waiting to be saved.
    store->SetInt("Deleted", 1);
    EXPECT_TRUE(store->unsavedReason().empty());

    sqlite3* locker = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &locker), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(locker, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->SetInt("RuneCount_SaveKey", 2);
    // Matches SQLite's own wording for a busy database, so the reason carries the cause and not
    // just the fact of failure.
    EXPECT_THAT(std::string(store->unsavedReason()), HasSubstr("locked"));
    store->SetString("LevelStars_SaveKey0", "3");
    store->DeleteKey("Deleted");
    store->RetrySaving();
    EXPECT_FALSE(store->unsavedReason().empty()) << "still locked";
    sqlite3_exec(locker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(locker);

    // No setter is called after the lock is gone, so this retry alone must save the two writes and
    // the delete. A store that kept only pending values and not pending deletes would bring
    // "Deleted" back on reopening.
    store->RetrySaving();
    EXPECT_TRUE(store->unsavedReason().empty());
    ExpectHolds(*OpenStore(), {{"RuneCount_SaveKey", 2}, {"LevelStars_SaveKey0", "3"}});
    EXPECT_EQ(log_.lines().size(), 1u) << "one line for the whole spell of failures";
}

// Another process holding the lock for a moment (a backup, a database tool) is waited out.
TEST_F(SettingsStoreTest, ABriefLockByAnotherProcessIsWaitedOut) {
    const auto store = OpenStore();
    store->SetInt("RuneCount_SaveKey", 1);
    // The pipe lets the parent wait until the child really holds the lock; otherwise the write
    // could come first and the test would prove nothing.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child uses a connection of its own and never touches the inherited store, whose
        // connection belongs to the parent.
        sqlite3* locker = nullptr;
        sqlite3_open(File().c_str(), &locker);
        const bool locked =
            sqlite3_exec(locker, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
        const char signal = locked ? 'y' : 'n';
        (void)!write(ready[1], &signal, 1);
        // The lock is held for 0.4 seconds after the signal, so the parent's write starts under it
        // and has to wait for the rollback.
        usleep(400'000);
        sqlite3_exec(locker, "ROLLBACK", nullptr, nullptr, nullptr);
        // Leaves without running destructors, so the child's copy of the store does not close a
        // database the parent is still using.
        _exit(0);
    }
    char signal = 0;
    ASSERT_EQ(read(ready[0], &signal, 1), 1);
    close(ready[0]);
    close(ready[1]);
    ASSERT_EQ(signal, 'y');
    // Must return with the value saved: no reason is left behind and no line is logged, unlike
    // under a lock that outlasts the wait.
    store->SetInt("RuneCount_SaveKey", 2);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(store->unsavedReason().empty()) << store->unsavedReason();
    EXPECT_TRUE(log_.lines().empty());
    EXPECT_EQ(OpenStore()->GetInt("RuneCount_SaveKey", 0), 2);
}

// A disk that fills up: writes past the last free block are kept, and every one is saved once
// there is room again. A small disk of its own needs root.
// A tmpfs of its own under `dir`, unmounted at the end of the test; mounting needs root.
class SmallDisk {
public:
    explicit SmallDisk(const fs::path& dir) : dir_(dir) {
        fs::create_directory(dir_);
        // Tests for root first, so mount is not even tried without it. The limit of 256 KiB equals
        // 64 blocks of 4096 bytes, little enough to fill at once.
        mounted_ = geteuid() == 0 && mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=256k") == 0;
    }
    // A store on this disk must be closed before this runs, since a file system with open files
    // cannot be unmounted. The tests keep their stores in an inner scope for that.
    ~SmallDisk() {
        if (mounted_) {
            umount(dir_.c_str());
        }
    }
    // A copy would unmount the same directory a second time.
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    // Writes a file until no block is left.
    void Fill() const {
        std::ofstream fill(Filler(), std::ios::binary);
        const std::string block(4096, 'x');
        // The stream turns false once a write fails, which ends the loop. The short last block, if
        // any, stays in the file.
        while (fill.write(block.data(), block.size())) {
        }
    }
    void MakeRoom() const { fs::remove(Filler()); }

private:
    fs::path Filler() const { return dir_ / "filler"; }

    fs::path dir_;
    bool mounted_ = false;
};

TEST_F(SettingsStoreTest, WritesOntoAFullDiskAreSavedOnceThereIsRoom) {
    const fs::path disk = dir_ / "disk";
    const SmallDisk small(disk);
    if (!small.mounted()) {
        // Skipping also returns from the test, so nothing below runs in the plain temporary
        // directory, where filling up would have no limit.
        GTEST_SKIP() << "mounting a small disk needs root";
    }
    const fs::path file = disk / "prefs.sqlite3";
    // The values come to 300 times 200 bytes, or 60,000 bytes, which fits the disk once the filler
    // is gone.
    constexpr int kWrites = 300;
    Values expected;
    {
        const auto store = SettingsStore::Open(file, log_);
        int failed = 0;
        for (int i = 0; i < kWrites; ++i) {
            // The first 20 writes land on a disk with room, so the file already exists and holds
            // rows when space runs out.
            if (i == 20) {
                small.Fill();
            }
            const std::string key = "Key" + std::to_string(i);
            store->SetString(key, std::string(200, 'v'));
            expected.emplace(key, std::string(200, 'v'));
            failed += store->unsavedReason().empty() ? 0 : 1;
        }
        // At most 280 of the 300 writes can fail. Some after the fill may still fit into blocks
        // the store already owns, so the test asks for more than 150 rather than an exact number.
        EXPECT_GT(failed, kWrites / 2) << "the disk was not full";
        EXPECT_THAT(std::string(store->unsavedReason()), HasSubstr("full"));
        small.MakeRoom();
        store->RetrySaving();
        EXPECT_TRUE(store->unsavedReason().empty()) << store->unsavedReason();
    }
    ExpectHolds(*SettingsStore::Open(file, log_), expected);
}

// A disk that is already full when the game starts: the store opens with what it holds, says
// once why it cannot save, keeps every change, and saves all of it once there is room.
struct FullAtStartCase {
    const char* name;
    // Leaves the store the game finds at `file`, before the disk fills.
    std::function<void(const fs::path&)> make;
    Values found;
};

// GoogleTest finds this by argument type and prints the case's name in place of its raw bytes.
void PrintTo(const FullAtStartCase& full, std::ostream* out) {
    *out << full.name;
}

class SettingsStoreFullAtStartTest : public SettingsStoreTest,
                                     public ::testing::WithParamInterface<FullAtStartCase> {};

TEST_P(SettingsStoreFullAtStartTest, OpensWhatItHoldsAndSavesOnceThereIsRoom) {
    const fs::path disk = dir_ / "disk";
    const SmallDisk small(disk);
    if (!small.mounted()) {
        GTEST_SKIP() << "mounting a small disk needs root";
    }
    const fs::path file = disk / "prefs.sqlite3";
    // The store has to be made before the disk is filled, as it could not be written afterwards.
    GetParam().make(file);
    small.Fill();
    Values expected = GetParam().found;
    {
        const auto store = SettingsStore::Open(file, log_);
        // Reading needs no free space, so everything found must be available even though nothing
        // can be saved.
        ExpectHolds(*store, expected);
        // Accepts either wording, SQLite's own for a full disk or the operating system's, since
        // different steps of opening may be the ones that fail.
        EXPECT_THAT(std::string(store->unsavedReason()),
                    ::testing::AnyOf(HasSubstr("full"), HasSubstr("No space")));
        // Opening alone has already logged the line. The failed write and retry below belong to
        // the same spell and add none.
        ASSERT_EQ(log_.lines().size(), 1u);
        EXPECT_THAT(log_.lines()[0], HasSubstr(file.string()));
        store->SetInt("RuneCount_SaveKey", 12);
        store->RetrySaving();
        EXPECT_FALSE(store->unsavedReason().empty()) << "still full";
        EXPECT_EQ(log_.lines().size(), 1u) << "one line for the whole spell";
        small.MakeRoom();
        store->RetrySaving();
        EXPECT_TRUE(store->unsavedReason().empty()) << store->unsavedReason();
    }
    // Two of the cases already hold this key with 40. emplace would leave that in place, while
    // insert_or_assign puts 12 there.
    expected.insert_or_assign("RuneCount_SaveKey", 12);
    ExpectHolds(*SettingsStore::Open(file, log_), expected);
}

// Uses a log of its own, so that making the store adds nothing to the lines the test counts. The
// store closes on return, leaving a finished file.
void MakeSmallStore(const fs::path& file) {
    platform::LogSink log;
    log.SetEchoToStderr(false);
    const auto store = SettingsStore::Open(file, log);
    store->SetInt("LevelStars_SaveKey0", 3);
    store->SetInt("RuneCount_SaveKey", 40);
    store->SetString("PersonolizedAdsCheck.NonPersonKey", "1");
}

// The foreign row has a blob as its value, so it is left out of the expected values. Moving it
// aside would itself need space, yet the healthy keys must be readable at once. The last case has
// no file at all and must open empty.
const FullAtStartCase kFullAtStartCases[] = {
    {"ClosedStore",
     MakeSmallStore,
     {{"LevelStars_SaveKey0", 3},
      {"RuneCount_SaveKey", 40},
      {"PersonolizedAdsCheck.NonPersonKey", std::string("1")}}},
    {"StoreWithAForeignRow",
     [](const fs::path& file) {
         MakeSmallStore(file);
         RunSql(file, "INSERT INTO prefs VALUES ('Blob', X'00')");
     },
     {{"LevelStars_SaveKey0", 3},
      {"RuneCount_SaveKey", 40},
      {"PersonolizedAdsCheck.NonPersonKey", std::string("1")}}},
    {"NoStoreYet", [](const fs::path&) {}, {}},
};

// The case names become part of the test names, which GoogleTest limits to letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Stores, SettingsStoreFullAtStartTest,
                         ::testing::ValuesIn(kFullAtStartCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Invalid UTF-8 written, or left in the file by an older build, is kept as U+FFFD.
TEST_F(SettingsStoreTest, TextIsKeptAsValidUtf8) {
    const std::string r = "\xEF\xBF\xBD";
    {
        const auto store = OpenStore();
        store->SetString("Name", "bad\xFF\xFE end");
        store->SetInt("Key\xC3", 5);
        // The replacement is already visible before closing, in keys as well as values. Each bad
        // byte gives one replacement character: two for the pair in the value, one for the cut-off
        // sequence ending the key.
        ExpectHolds(*store, {{"Name", "bad" + r + r + " end"}, {"Key" + r, 5}});
    }
    // CAST marks the bytes as text without checking them, so the file then holds a text row that
    // is not valid UTF-8. Only the byte 80 is invalid; the line feed beside it must be kept.
    RunSql(File(), "INSERT INTO prefs VALUES ('Old', CAST(X'78800A79' AS TEXT))");
    ExpectHolds(*OpenStore(),
                {{"Name", "bad" + r + r + " end"}, {"Key" + r, 5}, {"Old", "x" + r + "\ny"}});
}

// The damaged files moved aside, without the journals that went along with them.
std::vector<fs::path> DamagedCopies(const fs::path& dir) {
    std::vector<fs::path> copies;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("prefs.sqlite3.damaged-") && !name.ends_with("-wal") &&
            !name.ends_with("-shm")) {
            copies.push_back(entry.path());
        }
    }
    return copies;
}

struct DamageCase {
    const char* name;
    // Leaves a damaged file at the given path.
    std::function<void(const fs::path&)> make;
};

void PrintTo(const DamageCase& damage, std::ostream* out) {
    *out << damage.name;
}

class SettingsStoreDamageTest : public SettingsStoreTest,
                                public ::testing::WithParamInterface<DamageCase> {};

TEST_P(SettingsStoreDamageTest, MovesTheFileAsideAndStartsFresh) {
    GetParam().make(File());
    // Read before the store is opened, because opening moves this file away and puts a new one at
    // its path.
    const std::string original = ReadBytes(File());
    // Compared with EXPECT_TRUE below: the bytes are not worth printing.
    {
        const auto store = OpenStore();
        EXPECT_TRUE(store->All().empty());
        store->SetInt("RuneCount_SaveKey", 9);
    }

    const std::vector<fs::path> aside = DamagedCopies(dir_);
    ASSERT_EQ(aside.size(), 1u);
    // The copy must match byte for byte: the damaged file is moved as it was, neither repaired nor
    // cut.
    EXPECT_TRUE(ReadBytes(aside[0]) == original);
    ASSERT_EQ(log_.lines().size(), 1u);
    // The name of the copy starts with the store's own path, so the path alone would match the
    // copy too. The trailing space makes sure the original is named as well.
    EXPECT_THAT(log_.lines()[0], HasSubstr(File().string() + " "));
    EXPECT_THAT(log_.lines()[0], HasSubstr(aside[0].string()));

    ExpectHolds(*OpenStore(), {{"RuneCount_SaveKey", 9}});
    // The second opening finds the fresh file in order, so it moves nothing and logs nothing.
    EXPECT_EQ(log_.lines().size(), 1u);
}

// A healthy store with enough keys to span several pages.
void MakeStore(const fs::path& file) {
    platform::LogSink log;
    log.SetEchoToStderr(false);
    const auto store = SettingsStore::Open(file, log);
    for (int i = 0; i < 300; ++i) {
        store->SetString("Key" + std::to_string(i), std::string(100, 'v'));
    }
}

// The generator has a fixed seed, so the random bytes are the same on each run. The truncated file
// ends 100 bytes past its middle, so the cut falls inside a page, not between two. The last case
// keeps just the 100 bytes of SQLite's file header, which look like a database with nothing behind
// them.
const DamageCase kDamageCases[] = {
    {"RandomBytes",
     [](const fs::path& file) {
         std::mt19937 random(7);
         std::string bytes(8192, '\0');
         for (char& byte : bytes) {
             byte = static_cast<char>(random());
         }
         WriteBytes(file, bytes);
     }},
    {"TextFile", [](const fs::path& file) { WriteBytes(file, "SoundSettings_SaveKey=1\n"); }},
    {"TruncatedDatabase",
     [](const fs::path& file) {
         MakeStore(file);
         fs::resize_file(file, fs::file_size(file) / 2 + 100);
     }},
    {"HeaderOnlyDatabase",
     [](const fs::path& file) {
         MakeStore(file);
         fs::resize_file(file, 100);
     }},
};

INSTANTIATE_TEST_SUITE_P(Files, SettingsStoreDamageTest, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A row or table the game cannot read, written behind the game's back into a healthy store.
struct ForeignRowCase {
    const char* name;
    const char* sql;
    // The keys of the healthy store that can no longer be read as the game wrote them.
    std::set<std::string> lost;
    // Where the foreign rows are kept afterwards, and how many of them.
    const char* keptIn;
    int keptRows;
    // The sql took the healthy rows away too: nothing of the store is left to read.
    bool lostAll = false;
};

void PrintTo(const ForeignRowCase& foreign, std::ostream* out) {
    *out << foreign.name;
}

class SettingsStoreForeignRowTest : public SettingsStoreTest,
                                    public ::testing::WithParamInterface<ForeignRowCase> {};

// Counts the rows of the first table whose name starts with `prefix`; -1 when there is none.
int RowsOfTable(const fs::path& file, const std::string& prefix) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    int rows = -1;
    std::string name;
    sqlite3_stmt* find = nullptr;
    // Compares the start of the name exactly. With LIKE, the underscores in the prefixes would
    // match any character.
    sqlite3_prepare_v2(db,
                       "SELECT name FROM sqlite_schema WHERE type = 'table' AND "
                       "substr(name, 1, length(?1)) = ?1",
                       -1, &find, nullptr);
    sqlite3_bind_text(find, 1, prefix.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(find) == SQLITE_ROW) {
        // Copied into a string before the statement is finalized, which frees the text SQLite
        // returned.
        name = reinterpret_cast<const char*>(sqlite3_column_text(find, 0));
    }
    sqlite3_finalize(find);
    if (!name.empty()) {
        sqlite3_stmt* count = nullptr;
        // A table name cannot be bound as a parameter, so it is quoted and put into the statement
        // itself.
        sqlite3_prepare_v2(db, ("SELECT count(*) FROM \"" + name + "\"").c_str(), -1, &count,
                           nullptr);
        sqlite3_step(count);
        rows = sqlite3_column_int(count, 0);
        sqlite3_finalize(count);
    }
    sqlite3_close(db);
    return rows;
}

TEST_P(SettingsStoreForeignRowTest, KeepsEveryOtherKeyAndMovesTheRowAside) {
    const ForeignRowCase& foreign = GetParam();
    MakeStore(File());
    Values expected;
    for (int i = 0; i < 300; ++i) {
        const std::string key = "Key" + std::to_string(i);
        // With "Key7" lost, 299 keys are expected; with lostAll, none; in the other cases all 300.
        if (!foreign.lostAll && !foreign.lost.contains(key)) {
            expected.emplace(key, std::string(100, 'v'));
        }
    }
    RunSql(File(), foreign.sql);
    {
        const auto store = OpenStore();
        ExpectHolds(*store, expected);
        // Moving rows aside is itself a change to the file, and it must be saved by the time the
        // store is open.
        EXPECT_TRUE(store->unsavedReason().empty()) << store->unsavedReason();
        store->SetInt("RuneCount_SaveKey", 9);
    }
    expected.emplace("RuneCount_SaveKey", 9);
    EXPECT_TRUE(DamagedCopies(dir_).empty()) << "the file itself is kept";
    // One line covers the whole move, also when two rows go at once.
    ASSERT_EQ(log_.lines().size(), 1u);
    EXPECT_THAT(log_.lines()[0], HasSubstr(File().string()));
    EXPECT_THAT(log_.lines()[0], HasSubstr(foreign.keptIn));
    EXPECT_EQ(RowsOfTable(File(), foreign.keptIn), foreign.keptRows);

    // Opening again must find nothing left to move: the foreign rows are out of the way and the
    // new key is saved beside the healthy ones.
    ExpectHolds(*OpenStore(), expected);
    EXPECT_EQ(log_.lines().size(), 1u) << "moved once";
}

// Single odd rows go to the quarantine table, while a table of another shape is set aside whole.
// An extra column moves all 300 rows, yet no key is lost, since keys and values can still be read;
// with other columns altogether nothing is readable. 4294967296 is 2 to the power 32 and would
// become 0 if cut to 32 bits, and -2147483649 is one below INT_MIN, so ranges must be checked
// before narrowing.
const ForeignRowCase kForeignRowCases[] = {
    {"BlobValue", "INSERT INTO prefs VALUES ('Blob', X'0102')", {}, "prefs_quarantine", 1},
    {"RealValue", "INSERT INTO prefs VALUES ('Real', 1.5)", {}, "prefs_quarantine", 1},
    {"IntegersOutOfRange",
     "INSERT INTO prefs VALUES ('Big', 4294967296); INSERT INTO prefs VALUES ('Small', "
     "-2147483649)",
     {},
     "prefs_quarantine",
     2},
    {"BlobKey", "INSERT INTO prefs VALUES (X'4B657931', 5)", {}, "prefs_quarantine", 1},
    {"ValueReplacedByABlob",
     "UPDATE prefs SET value = X'00' WHERE key = 'Key7'",
     {"Key7"},
     "prefs_quarantine",
     1},
    {"NullValueInATableWithoutTheCheck",
     "ALTER TABLE prefs RENAME TO old; CREATE TABLE prefs (key TEXT PRIMARY KEY, value); "
     "INSERT INTO prefs SELECT * FROM old; DROP TABLE old; INSERT INTO prefs VALUES ('Null', "
     "NULL)",
     {},
     "prefs_quarantine",
     1},
    {"ExtraColumn", "ALTER TABLE prefs ADD COLUMN extra DEFAULT 'x'", {}, "prefs_aside_", 300},
    {"OtherColumnsAltogether",
     "DROP TABLE prefs; CREATE TABLE prefs (name TEXT, number INTEGER); INSERT INTO prefs "
     "VALUES ('RuneCount_SaveKey', 3)",
     {},
     "prefs_aside_",
     1,
     true},
};

INSTANTIATE_TEST_SUITE_P(Rows, SettingsStoreForeignRowTest, ::testing::ValuesIn(kForeignRowCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, DamagedFileTakesItsLeftoverJournalAlong) {
    MakeStore(File());
    // Killing the writer keeps the journal on disk; a normal close would have folded it into the
    // database and deleted it.
    WriteThenGetKilled(File(), [](SettingsStore& store) { store.SetInt("Late", 1); });
    const fs::path journal = File().string() + "-wal";
    ASSERT_TRUE(fs::exists(journal));
    // Saved for comparison now, because opening the store moves the journal.
    const std::string journalBytes = ReadBytes(journal);
    // Garbage over every page but the first, which the journal alone cannot cover up.
    std::string bytes = ReadBytes(File());
    // The first 4096 bytes stay, so the file still begins like a database and the damage shows
    // only further in. The 300 keys make the file longer than that, which this offset relies on.
    std::fill(bytes.begin() + 4096, bytes.end(), 'g');
    WriteBytes(File(), bytes);

    EXPECT_TRUE(OpenStore()->All().empty());
    ASSERT_EQ(log_.lines().size(), 1u);
    const std::vector<fs::path> aside = DamagedCopies(dir_);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(ReadBytes(aside[0]) == bytes);
    // SQLite looks for a journal under the database's name plus "-wal", so the moved journal must
    // carry the copy's new name to stay paired with it.
    EXPECT_TRUE(ReadBytes(aside[0].string() + "-wal") == journalBytes);
}

struct UnusableCase {
    const char* name;
    // Prepares the directory and returns a store path that cannot be created or written.
    std::function<fs::path(const fs::path&)> make;
};

void PrintTo(const UnusableCase& unusable, std::ostream* out) {
    *out << unusable.name;
}

class SettingsStoreUnusableTest : public SettingsStoreTest,
                                  public ::testing::WithParamInterface<UnusableCase> {};

// A set, because the order in which a directory lists its entries is not specified and two
// listings could differ without any change.
std::set<fs::path> Listing(const fs::path& dir) {
    return {fs::directory_iterator(dir), fs::directory_iterator()};
}

TEST_P(SettingsStoreUnusableTest, ThrowsNamingThePath) {
    const fs::path file = GetParam().make(dir_);
    const std::set<fs::path> before = Listing(dir_);
    try {
        SettingsStore::Open(file, log_);
        // Records the failure and goes on, so the checks below still show whether the attempt
        // moved or created something.
        ADD_FAILURE() << "opened " << file;
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr(file.string()));
    }
    // Nothing that is in the way is taken for a damaged store and moved.
    EXPECT_TRUE(log_.lines().empty());
    // Equal listings also mean that the failed opening left no new file or directory behind.
    EXPECT_EQ(Listing(dir_), before);
}

// A regular file as parent, a directory at the path itself, and a parent that does not exist. In
// the last case the store must refuse rather than create the directory.
const UnusableCase kUnusableCases[] = {
    {"ParentIsAFile",
     [](const fs::path& dir) {
         WriteBytes(dir / "plain", "not a directory");
         return dir / "plain" / "prefs.sqlite3";
     }},
    {"PathIsADirectory",
     [](const fs::path& dir) {
         fs::create_directory(dir / "prefs.sqlite3");
         return dir / "prefs.sqlite3";
     }},
    {"ParentIsMissing", [](const fs::path& dir) { return dir / "missing" / "prefs.sqlite3"; }},
};

INSTANTIATE_TEST_SUITE_P(Paths, SettingsStoreUnusableTest, ::testing::ValuesIn(kUnusableCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The engine gets its store and analytics from the factory in its options, on the data dir's
// files, and hands out exactly what the factory made.
class EngineServicesTest : public SettingsStoreTest {
protected:
    // The factory notes which files the engine asked for but opens the services with empty paths,
    // so they stay off the disk. It captures this, so the options must not outlive the fixture.
    platform::EngineOptions Options(bool withDataDir) {
        platform::EngineOptions options;
        options.echoLogToStderr = false;
        if (withDataDir) {
            options.dataDir = dir_ / "data";
        }
        options.services = [this](const platform::ServiceFiles& files, platform::LogSink& log) {
            opened_.push_back(files);
            platform::EngineServices services = platform::OpenStandardServices({}, log);
            // A plain pointer taken before ownership passes on with the returned services; it can
            // be used only while the engine holding them lives.
            made_ = services.preferences.get();
            return services;
        };
        return options;
    }

    std::vector<platform::ServiceFiles> opened_;
    const platform::Preferences* made_ = nullptr;
};

TEST_F(EngineServicesTest, OpensTheServicesOnTheDataDirFilesOrInMemory) {
    for (const bool withDataDir : {true, false}) {
        SCOPED_TRACE(withDataDir ? "data dir" : "in memory");
        opened_.clear();
        platform::Engine engine(Options(withDataDir));
        // The factory must run exactly once for each engine; the list is cleared at the start of
        // every round.
        ASSERT_EQ(opened_.size(), 1u);
        const fs::path data = withDataDir ? dir_ / "data" : fs::path();
        EXPECT_EQ(opened_[0].preferences, withDataDir ? data / "prefs.sqlite3" : fs::path());
        EXPECT_EQ(opened_[0].analytics, withDataDir ? data / "analytics.jsonl" : fs::path());
        // Compares addresses, so a copy or wrapper around the store would fail even if it held the
        // same values.
        EXPECT_EQ(&engine.settings(), made_);
        engine.settings().SetInt("Through_SaveKey", 3);
        EXPECT_EQ(made_->GetInt("Through_SaveKey", 0), 3);
    }
}

TEST_F(EngineServicesTest, RefusesToStartWithoutAFactoryOrWhenTheFactoryFails) {
    platform::EngineOptions none = Options(true);
    none.services = nullptr;
    // Braces are needed here: with parentheses the statement would declare a variable called none
    // instead of constructing an engine from it.
    EXPECT_THROW(platform::Engine{none}, std::invalid_argument);
    // A constructor that throws must not leave a half-made engine registered as the current one.
    EXPECT_EQ(platform::Engine::TryCurrent(), nullptr);

    platform::EngineOptions failing = Options(true);
    failing.services = [](const platform::ServiceFiles& files,
                          platform::LogSink&) -> platform::EngineServices {
        throw std::runtime_error("cannot use " + files.preferences.string());
    };
    // The factory's own exception has to reach the caller with its type kept, not be swallowed or
    // replaced by another kind.
    EXPECT_THROW(platform::Engine{failing}, std::runtime_error);
    EXPECT_EQ(platform::Engine::TryCurrent(), nullptr);
}

TEST_F(EngineServicesTest, TheStandardServicesKeepTheirDataInTheDataDir) {
    platform::EngineOptions options = Options(true);
    options.services = platform::OpenStandardServices;
    {
        // The inner scope destroys the engine before the files are read, so anything written at
        // shutdown is there too.
        platform::Engine engine(options);
        engine.settings().SetString("Kept_SaveKey", "yes");
        engine.analytics().LogEvent("LEVEL_START_1", 0.5);
    }
    // Opens the file by its path without an engine, which shows that the value reached the data
    // directory and not just the engine's memory.
    const auto store = SettingsStore::Open(dir_ / "data" / "prefs.sqlite3", log_);
    EXPECT_EQ(store->GetString("Kept_SaveKey", ""), "yes");
    EXPECT_THAT(ReadBytes(dir_ / "data" / "analytics.jsonl"), HasSubstr("LEVEL_START_1"));
}

}  // namespace
