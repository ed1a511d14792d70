#pragma once
// The game's two-language text table: every player-facing text, looked up by key in the
// language of the device.

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/language.h"

class Localizator {
public:
    Localizator() = delete;

    // The language of the last lookup.
    static Language activeLanguage;

    // The text of `key` in the device's language (Russian on a Russian device, English on any
    // other). A missing or empty key gives "" and one log entry; the game goes on.
    static const std::string& GetTextValue(std::string_view key);

    // Every key of one language, sorted; lets tools and tests compare the two tables.
    static std::vector<std::string> Keys(Language language);

private:
    // Transparent, so a lookup by string_view does not build a std::string.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    using TextMap = std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>>;

    static std::map<Language, TextMap> BuildTexts();
    static TextMap RussianTexts();
    static TextMap EnglishTexts();
    static Language DeviceLanguage();

    static const std::map<Language, TextMap> _localizedTexts;
};
