#pragma once
// The texts of the privacy consent screens in 32 languages; the language follows the device's
// and is chosen once, at the first text asked for, for the rest of the run.

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/device.h"
#include "platform/core/source_location_compat.h"

class PrivacyLocalizator {
public:
    // The table's languages. The names are the game's own (Vengerski holds Hungarian, Ivrit
    // Hebrew, Litva Lithuanian, Niderland Dutch, Horvatski Croatian, Czhech Czech, Slovenia
    // Slovak); ChineseTraditional came last and so carries the highest value.
    enum class Language {
        English = 0,
        Russian = 1,
        Azerbaidjan = 2,
        Arabic = 3,
        Vengerski = 4,
        Vietnam = 5,
        Greek = 6,
        Ivrit = 7,
        Indonesian = 8,
        Spanish = 9,
        Italian = 10,
        ChineeseSimplified = 11,
        ChineseTraditional = 31,
        Korean = 12,
        Latvian = 13,
        Litva = 14,
        Germany = 15,
        Niderland = 16,
        Polish = 17,
        Portuguese = 18,
        Romanian = 19,
        Serbian = 20,
        Slovenia = 21,
        Thai = 22,
        Turkish = 23,
        French = 24,
        Hindi = 25,
        Horvatski = 26,
        Czhech = 27,
        Sweden = 28,
        Estonian = 29,
        Japan = 30,
    };
    static constexpr std::size_t kLanguageCount = 32;

    // Transparent, so a lookup by string_view does not build a std::string.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    using TextMap = std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>>;

    PrivacyLocalizator() = delete;

    static Language activeLanguage;
    // True from the first GetTextValue of the run on.
    static bool LanguageDefined;

    // The text of `key` in the active language, choosing it from the device on first use. A key
    // the language lacks gives the English text ("" when English lacks it too) and one log line
    // naming the key, the language and `caller`.
    static const std::string& GetTextValue(
        std::string_view key,
        platform::SourceLocation caller = platform::SourceLocation::current());
    // The text of `key` in `lang`; the active language stays as it is.
    static const std::string& GetTextValueForLanguage(
        std::string_view key, Language lang,
        platform::SourceLocation caller = platform::SourceLocation::current());

    // The table entry a device locale leads to: English for any language the table does not
    // speak to that device.
    static Language LanguageForLocale(const platform::Device::Locale& locale);
    // The language GetTextValue speaks, chosen from the device now if no text was asked yet.
    static Language ChosenLanguage();
    // The language's code as file names carry it ("ar", "zh-Hans"); English is "en".
    static std::string_view LanguageCode(Language lang);
    // Arabic and Hebrew: their windows are laid out mirrored.
    static bool IsRightToLeft(Language lang);
    // The entry's name as the program spells it ("ChineeseSimplified").
    static std::string_view LanguageName(Language lang);

private:
    static Language DeviceLanguage();
    static const std::string& Lookup(std::string_view key, Language lang,
                                     const platform::SourceLocation& caller);
    // The table's own text, or null.
    static const std::string* Find(std::string_view key, Language lang);

    static const std::map<Language, TextMap> _localizedTexts;
};
