#pragma once
// How a hero on the character screen is unlocked, one price per hero by index.

namespace ChooseManagerHelper {

enum class PriceType { ADS = 0, Rune = 1, Special = 2, Stars = 3 };

struct PriceList {
    PriceType priceType = PriceType::ADS;
    // Videos to watch, runes to pay or total stars to win; for Special only read at the
    // indices the star sum opens.
    int count = 0;
};

}  // namespace ChooseManagerHelper
