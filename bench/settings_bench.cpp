// Settings store speed: a durable write and an in-memory read.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/core/log.h"
#include "platform/services/settings_store.h"

namespace {

namespace fs = std::filesystem;

// mkdtemp replaces the X's in the string's own buffer, so pattern has to be writable and
// afterwards holds the real name. A failure gives an empty path, which the caller must test.
fs::path MakeScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "greyhide-settings-bench-XXXXXX").string();
    return mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::path();
}

void BM_SettingsWrite(benchmark::State& state) {
    const fs::path dir = MakeScratchDir();
    if (dir.empty()) {
        state.SkipWithError("cannot make a scratch directory");
        return;
    }
    platform::LogSink log;
    log.SetEchoToStderr(false);
    {
        // The store lives in an inner scope so that it is closed before the log is checked and the
        // directory removed; anything logged while closing then counts as a failure too.
        const auto store = platform::SettingsStore::Open(dir / "prefs.sqlite3", log);
        int value = 0;
        for (auto _ : state) {
            // A new number each time, so no write repeats the stored value.
            store->SetInt("RuneCount_SaveKey", ++value);
        }
    }
    if (!log.lines().empty()) {
        state.SkipWithError(log.lines().front().c_str());
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_SettingsWrite)->Unit(benchmark::kMicrosecond);

void BM_SettingsRead(benchmark::State& state) {
    platform::LogSink log;
    log.SetEchoToStderr(false);
    // With no path given, this store needs no scratch directory.
    const auto store = platform::SettingsStore::Open({}, log);
    // About as many keys as a player's progress holds.
    for (int i = 0; i < 12; ++i) {
        store->SetInt("LevelStars_SaveKey" + std::to_string(i), 3);
    }
    for (int i = 0; i < 10; ++i) {
        store->SetInt("CharacterIsOpen_SaveKey" + std::to_string(i), 1);
        store->SetInt("CurrentCharacter_SaveKey" + std::to_string(i) + "VideoShowed_SaveKey", 2);
    }
    store->SetInt("RuneCount_SaveKey", 1500);
    for (auto _ : state) {
        // Without DoNotOptimize the unused result could let the read be dropped.
        benchmark::DoNotOptimize(store->GetInt("RuneCount_SaveKey", 0));
    }
}
BENCHMARK(BM_SettingsRead);

}  // namespace
