#pragma once
// The player's stored rune total: every credit and spend of runes goes through here, each a
// read, a change and a write in one step.

#include "platform/core/preferences.h"

class RuneWallet {
public:
    RuneWallet() = delete;

    static int Total(const platform::Preferences& store);
    // Adds `runes` and gives the new total; a total that would pass the largest stored
    // integer stays at it.
    static int Credit(platform::Preferences& store, int runes);
    // Takes `price` when the total covers it; otherwise takes nothing and answers false.
    static bool Spend(platform::Preferences& store, int price);
};
