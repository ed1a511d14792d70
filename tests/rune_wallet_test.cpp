// Every credit and spend of runes reads the stored total, changes it and writes it back.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/core/log.h"
#include "platform/services/settings_store.h"
#include "state/rune_wallet.h"
#include "state/variables.h"

namespace {

constexpr int kLargest = std::numeric_limits<int>::max();

// One row drives one pass. `spend` picks the operation, `paid` is read just for spends, and
// `after` is both the total left behind and the value a credit must return.
struct WalletCase {
    const char* what;
    // Below 0 the key is not written at all, so the row starts from a store with no total, which
    // differs from a stored 0.
    int stored;
    int spend;  // 0: a credit of `credit`
    int credit;
    bool paid;
    int after;
};

const WalletCase kCases[] = {
    {"a credit adds to the total", 40, 0, 25, true, 65},
    {"a credit to no total starts it", -1, 0, 10, true, 10},
    {"a spend the total covers takes the price", 300, 250, 0, true, 50},
    {"a spend of the whole total leaves none", 250, 250, 0, true, 0},
    {"a spend the total does not cover takes nothing", 249, 250, 0, false, 249},
    {"a credit past the largest total stays at it", kLargest - 5, 0, 50, true, kLargest},
};

TEST(RuneWalletTest, CreditsAndSpendsTheStoredTotal) {
    for (const WalletCase& c : kCases) {
        SCOPED_TRACE(c.what);
        platform::LogSink log;
        // Opened anew for each row, so no total carries over. `opened` must outlive `store`, which
        // refers into it.
        const auto opened = platform::SettingsStore::Open({}, log);
        platform::Preferences& store = *opened;
        if (c.stored >= 0) {
            store.SetInt(Variables::RuneCount_SaveKey, c.stored);
        }
        if (c.spend > 0) {
            EXPECT_EQ(RuneWallet::Spend(store, c.spend), c.paid);
        } else {
            EXPECT_EQ(RuneWallet::Credit(store, c.credit), c.after);
        }
        EXPECT_EQ(RuneWallet::Total(store), c.after);
        // The default of -1 tells a missing key from a stored 0: spending 250 of 250 must leave a
        // written 0.
        EXPECT_EQ(store.GetInt(Variables::RuneCount_SaveKey, -1), c.after);
    }
}

}  // namespace
