// Opening the settings store on a file of arbitrary bytes, then reading and writing it.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/core/log.h"
#include "platform/services/settings_store.h"
#include "tests/fuzz/fuzz_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    static const fs::path dir =
        fs::temp_directory_path() / ("greyhide_fuzz_store_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "prefs.sqlite3";
    const std::string_view bytes = fuzz::AsText(data, size);
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(size));

    platform::LogSink log;
    log.SetEchoToStderr(false);
    try {
        const auto store = platform::SettingsStore::Open(file, log);
        for (const auto& entry : store->All()) {
            store->HasKey(entry.first);
        }
        store->SetInt("RuneCount_SaveKey", 7);
        store->SetString("PersonolizedAdsCheck.NonPersonKey", "1");
        store->DeleteKey("LevelStars_SaveKey0");
        if (store->GetInt("RuneCount_SaveKey", 0) != 7) {
            std::abort();  // a write the store acknowledged reads back as something else
        }
    } catch (const std::runtime_error&) {
        // An unusable file is refused by name; that is the documented answer.
    }
    fs::remove_all(dir);
    return 0;
}
