/*
 * Reads and rewrites one integer under a single preferences key, where a key not yet stored counts
 * as zero runes.
 */
#include "state/rune_wallet.h"

#include <limits>

#include "state/variables.h"

int RuneWallet::Total(const platform::Preferences& store) {
    return store.GetInt(Variables::RuneCount_SaveKey, 0);
}

int RuneWallet::Credit(platform::Preferences& store, int runes) {
    const int total = Total(store);
    // Comparing with the room left avoids an overflowing sum: with 10 left, 25 runes store the
    // maximum.
    const int room = std::numeric_limits<int>::max() - total;
    const int credited = runes > room ? std::numeric_limits<int>::max() : total + runes;
    store.SetInt(Variables::RuneCount_SaveKey, credited);
    return credited;
}

bool RuneWallet::Spend(platform::Preferences& store, int price) {
    const int total = Total(store);
    if (total < price) {
        return false;
    }
    store.SetInt(Variables::RuneCount_SaveKey, total - price);
    return true;
}
