/*
 * Finds privacy texts by key and language, and settles which language the run uses. A request
 * without a language goes through ChosenLanguage, which asks the device once and keeps the answer
 * in two shared statics; a request with one leaves them alone. Both end in Lookup, which tries the
 * wanted language, then logs and tries English. The texts are built once at start-up and stay
 * constant, while two small tables turn a language into its code or its name.
 */
#include "privacy/privacy_localizator.h"

#include <array>
#include <string>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "privacy/privacy_texts.h"

namespace {

using Language = PrivacyLocalizator::Language;

// Device languages by ISO 639 code, old codes beside the new; Chinese is decided apart.
const std::map<std::string, Language, std::less<>>& LanguagesByCode() {
    // Several codes may share one entry: "uk" gives Russian, and "hr", "bs" and "sh" give Serbian.
    // A code not listed here, such as "it" or "hu", ends as English in LanguageForLocale.
    static const std::map<std::string, Language, std::less<>> codes = {
        {"ru", Language::Russian},    {"uk", Language::Russian},   {"ar", Language::Arabic},
        {"cs", Language::Czhech},     {"nl", Language::Niderland}, {"et", Language::Estonian},
        {"fr", Language::French},     {"de", Language::Germany},   {"el", Language::Greek},
        {"he", Language::Ivrit},      {"iw", Language::Ivrit},     {"id", Language::Indonesian},
        {"in", Language::Indonesian}, {"ja", Language::Japan},     {"ko", Language::Korean},
        {"lv", Language::Latvian},    {"lt", Language::Litva},     {"pl", Language::Polish},
        {"pt", Language::Portuguese}, {"ro", Language::Romanian},  {"sr", Language::Serbian},
        {"hr", Language::Serbian},    {"bs", Language::Serbian},   {"sh", Language::Serbian},
        {"sl", Language::Slovenia},   {"es", Language::Spanish},   {"sv", Language::Sweden},
        {"th", Language::Thai},       {"tr", Language::Turkish},   {"vi", Language::Vietnam},
    };
    return codes;
}

// Chinese names its script or, failing that, a region that writes one; bare Chinese says
// neither and gets English.
Language ChineseLanguage(const platform::Device::Locale& locale) {
    // The script is tested before the region and wins over it: "Hant" with region "CN" gives
    // Traditional. With no script, "TW" gives Traditional and "US" falls through to English.
    if (locale.script == "Hans") {
        return Language::ChineeseSimplified;
    }
    if (locale.script == "Hant") {
        return Language::ChineseTraditional;
    }
    const std::string& region = locale.region;
    if (region == "CN" || region == "SG") {
        return Language::ChineeseSimplified;
    }
    if (region == "TW" || region == "HK" || region == "MO") {
        return Language::ChineseTraditional;
    }
    return Language::English;
}

// The array size is fixed by kLanguageCount: a row too many does not compile, but a row too few
// does, leaving a last pair of value 0 (English) and an empty code. The search takes the first
// match, so the real English row has to stay ahead of any such pair.
constexpr std::array<std::pair<Language, std::string_view>, PrivacyLocalizator::kLanguageCount>
    kCodes = {{
        {Language::English, "en"},
        {Language::Russian, "ru"},
        {Language::Azerbaidjan, "az"},
        {Language::Arabic, "ar"},
        {Language::Vengerski, "hu"},
        {Language::Vietnam, "vi"},
        {Language::Greek, "el"},
        {Language::Ivrit, "he"},
        {Language::Indonesian, "id"},
        {Language::Spanish, "es"},
        {Language::Italian, "it"},
        {Language::ChineeseSimplified, "zh-Hans"},
        {Language::ChineseTraditional, "zh-Hant"},
        {Language::Korean, "ko"},
        {Language::Latvian, "lv"},
        {Language::Litva, "lt"},
        {Language::Germany, "de"},
        {Language::Niderland, "nl"},
        {Language::Polish, "pl"},
        {Language::Portuguese, "pt"},
        {Language::Romanian, "ro"},
        {Language::Serbian, "sr"},
        {Language::Slovenia, "sk"},
        {Language::Thai, "th"},
        {Language::Turkish, "tr"},
        {Language::French, "fr"},
        {Language::Hindi, "hi"},
        {Language::Horvatski, "hr"},
        {Language::Czhech, "cs"},
        {Language::Sweden, "sv"},
        {Language::Estonian, "et"},
        {Language::Japan, "ja"},
    }};

// These spellings follow the enumerators and appear in Lookup's log line. A new language needs a
// row here as well as in kCodes, or it is reported as "Unknown".
constexpr std::array<std::pair<Language, std::string_view>, PrivacyLocalizator::kLanguageCount>
    kNames = {{
        {Language::English, "English"},
        {Language::Russian, "Russian"},
        {Language::Azerbaidjan, "Azerbaidjan"},
        {Language::Arabic, "Arabic"},
        {Language::Vengerski, "Vengerski"},
        {Language::Vietnam, "Vietnam"},
        {Language::Greek, "Greek"},
        {Language::Ivrit, "Ivrit"},
        {Language::Indonesian, "Indonesian"},
        {Language::Spanish, "Spanish"},
        {Language::Italian, "Italian"},
        {Language::ChineeseSimplified, "ChineeseSimplified"},
        {Language::ChineseTraditional, "ChineseTraditional"},
        {Language::Korean, "Korean"},
        {Language::Latvian, "Latvian"},
        {Language::Litva, "Litva"},
        {Language::Germany, "Germany"},
        {Language::Niderland, "Niderland"},
        {Language::Polish, "Polish"},
        {Language::Portuguese, "Portuguese"},
        {Language::Romanian, "Romanian"},
        {Language::Serbian, "Serbian"},
        {Language::Slovenia, "Slovenia"},
        {Language::Thai, "Thai"},
        {Language::Turkish, "Turkish"},
        {Language::French, "French"},
        {Language::Hindi, "Hindi"},
        {Language::Horvatski, "Horvatski"},
        {Language::Czhech, "Czhech"},
        {Language::Sweden, "Sweden"},
        {Language::Estonian, "Estonian"},
        {Language::Japan, "Japan"},
    }};

}  // namespace

// This is only a placeholder until LanguageDefined is true. Code that reads it directly has to ask
// for a text or call ChosenLanguage first, as PrivacyLocalizedText::Awake does. A value assigned
// while the flag is still false is overwritten by the next ChosenLanguage.
Language PrivacyLocalizator::activeLanguage = Language::English;
bool PrivacyLocalizator::LanguageDefined = false;

// Filled during static initialisation, whose order between source files is not fixed, so no other
// file's static initialiser may ask for a text. Being const afterwards, it lets Lookup hand out
// references into it without copying.
const std::map<Language, PrivacyLocalizator::TextMap> PrivacyLocalizator::_localizedTexts =
    BuildPrivacyTexts();

const std::string& PrivacyLocalizator::GetTextValue(std::string_view key,
                                                    platform::SourceLocation caller) {
    return Lookup(key, ChosenLanguage(), caller);
}

const std::string& PrivacyLocalizator::GetTextValueForLanguage(std::string_view key, Language lang,
                                                               platform::SourceLocation caller) {
    // Bypasses ChosenLanguage, so asking for a given language neither queries the device nor
    // settles the language of the run.
    return Lookup(key, lang, caller);
}

const std::string& PrivacyLocalizator::Lookup(std::string_view key, Language lang,
                                              const platform::SourceLocation& caller) {
    if (const std::string* text = Find(key, lang)) {
        return *text;
    }
    // The consent screens must come up whatever is missing, and a consent choice must stay
    // readable: the English text stands in, and the log tells who asked.
    platform::Log::Write("KeyNotFoundException: no privacy text '" + std::string(key) + "' in " +
                         std::string(LanguageName(lang)) + " at " + caller.function_name() + " (" +
                         caller.file_name() + ":" + std::to_string(caller.line()) + ")");
    // The function returns a reference, so the empty fallback has to outlive the call; a plain
    // local would dangle.
    static const std::string missing;
    // When `lang` is already English this repeats the failed search and the caller gets the empty
    // string. Nothing remembers a miss, so each further request for that key logs again.
    const std::string* english = Find(key, Language::English);
    return english != nullptr ? *english : missing;
}

const std::string* PrivacyLocalizator::Find(std::string_view key, Language lang) {
    // A language without a table and a key without a text both end in null. A text that is present
    // but empty still gives a pointer, so Lookup returns it without falling back to English.
    if (const auto texts = _localizedTexts.find(lang); texts != _localizedTexts.end()) {
        if (const auto found = texts->second.find(key); found != texts->second.end()) {
            return &found->second;
        }
    }
    return nullptr;
}

Language PrivacyLocalizator::LanguageForLocale(const platform::Device::Locale& locale) {
    // Chinese has to be split off first, because the language code alone cannot choose between the
    // two scripts and is not in the map.
    if (locale.language == "zh") {
        return ChineseLanguage(locale);
    }
    const auto& codes = LanguagesByCode();
    // The match is exact and case-sensitive: "pt" finds Portuguese, while "PT" would give English.
    const auto found = codes.find(locale.language);
    return found != codes.end() ? found->second : Language::English;
}

Language PrivacyLocalizator::ChosenLanguage() {
    // The flag is set whatever DeviceLanguage returned, so an English answer given for want of an
    // engine is kept too. A later change of the device's language has no effect while the flag
    // stays true.
    if (!LanguageDefined) {
        activeLanguage = DeviceLanguage();
        LanguageDefined = true;
    }
    return activeLanguage;
}

std::string_view PrivacyLocalizator::LanguageCode(Language lang) {
    for (const auto& [language, code] : kCodes) {
        if (language == lang) {
            return code;
        }
    }
    // Reached only by a value with no row in kCodes, so callers always get a usable code.
    return "en";
}

bool PrivacyLocalizator::IsRightToLeft(Language lang) {
    return lang == Language::Arabic || lang == Language::Ivrit;
}

std::string_view PrivacyLocalizator::LanguageName(Language lang) {
    for (const auto& [language, name] : kNames) {
        if (language == lang) {
            return name;
        }
    }
    return "Unknown";
}

Language PrivacyLocalizator::DeviceLanguage() {
    platform::Engine* engine = platform::Engine::TryCurrent();
    // A text can be asked for while no engine is current; English then stands in for the device's
    // language.
    if (engine == nullptr) {
        return Language::English;
    }
    return LanguageForLocale(engine->device().locale());
}
