// Proves that the faces packed with the page draw every character of the game's texts: each text
// is split as the page's font library splits it, under each device language that picks its own
// Chinese face, and every character must be in the face its segment is drawn with. The texts come
// through the game's own tables (the privacy texts and policy of every language, the text table
// in both of its languages, each also in capitals) and from the file of every character the
// game's sources and content hold, first with the faces a start has, then with the whole faces
// the page fetches once a player can type; with those, what a player may type in Latin, Greek or
// Cyrillic must be drawn in every style too. A Chinese text is checked only under the devices that
// show it: the Chinese, Japanese and Korean faces are each cut to their own language's texts.
//
//   node greyhide_font_check.js FONT_LIST CHARACTERS
//   node greyhide_font_check.js --texts FOLDER
//
// Prints each character no packed face draws, and exits 1 when there is one. With --texts it
// writes instead each privacy language's texts, as its labels may show them, to FOLDER/CODE.txt
// ("ja.txt", "zh-Hant.txt"), for cutting the faces to them.

#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/localizator.h"
#include "common/localized_text.h"
#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "platform/sdl/font_library.h"
#include "platform/services/standard_services.h"
#include "privacy/privacy_localizator.h"
#include "privacy/privacy_localized_text.h"
#include "privacy/privacy_texts.h"
#include "privacy/set_policy_text.h"

namespace {

// Any size answers which characters a face has.
constexpr int kProbePixels = 16;

// The device languages that change which face draws a text: the Chinese face follows the device
// where a text has no kana or Hangul to tell.
constexpr const char* kDeviceLocales[] = {"en", "ru", "ja_JP", "ko_KR", "zh_CN", "zh_TW", "zh_HK"};

// The path the build records name for the policy, and the language-coded files beside it.
constexpr const char* kPolicyPath = "privacy/policy.txt";

struct Text {
    std::string where;
    std::string value;
    // A text with Chinese characters is drawn only where its language is shown: no other device
    // needs those characters in its face.
    std::optional<PrivacyLocalizator::Language> onlyIn;
};

// A character no packed face draws, with the text it is in, and the device languages it is
// missing under.
using Misses = std::map<std::pair<std::uint32_t, std::string>, std::set<std::string>>;

bool HasChinese(const std::string& text) {
    for (std::size_t pos = 0; pos < text.size();) {
        if (platform::FontLibrary::ScriptOf(platform::NextCodePoint(text, pos)) ==
            platform::FontLibrary::Script::Han) {
            return true;
        }
    }
    return false;
}

// The policy as the policy window reads it for `language`: its own file, else the English one.
std::string PolicyText(const platform::Assets& assets, PrivacyLocalizator::Language language) {
    const std::string own =
        SetPolicyText::PathForLanguage(kPolicyPath, PrivacyLocalizator::LanguageCode(language));
    const std::optional<std::string> text = assets.ReadText(own);
    return text ? *text : assets.ReadText(kPolicyPath).value_or("");
}

// One privacy language's texts as its labels may show them: the table's as written and in
// capitals (Turkish capitals dotted), and the policy.
std::vector<Text> LanguageTexts(const platform::Assets& assets,
                                PrivacyLocalizator::Language language,
                                const PrivacyLocalizator::TextMap& table) {
    const std::string name(PrivacyLocalizator::LanguageName(language));
    std::vector<Text> texts;
    for (const auto& [key, value] : table) {
        texts.push_back({name + " " + key, value, {}});
        for (const bool dottedI : {false, true}) {
            texts.push_back({name + " " + key + " in capitals",
                             PrivacyLocalizedText::UpperCase(value, dottedI),
                             {}});
        }
    }
    texts.push_back({name + " policy", PolicyText(assets, language), {}});
    for (Text& text : texts) {
        if (HasChinese(text.value)) {
            text.onlyIn = language;
        }
    }
    return texts;
}

std::vector<Text> PrivacyTexts(const platform::Assets& assets) {
    std::vector<Text> texts;
    for (const auto& [language, table] : BuildPrivacyTexts()) {
        std::vector<Text> own = LanguageTexts(assets, language, table);
        texts.insert(texts.end(), own.begin(), own.end());
    }
    return texts;
}

// Each language's texts to FOLDER/CODE.txt, one after the other.
int WriteLanguageTexts(const platform::Assets& assets, const std::string& folder) {
    for (const auto& [language, table] : BuildPrivacyTexts()) {
        const std::string path =
            folder + "/" + std::string(PrivacyLocalizator::LanguageCode(language)) + ".txt";
        std::ofstream out(path, std::ios::binary);
        for (const Text& text : LanguageTexts(assets, language, table)) {
            out << text.value << '\n';
        }
        if (!out) {
            std::fprintf(stderr, "font check: cannot write %s\n", path.c_str());
            return 2;
        }
    }
    return 0;
}

// The text table in the device's language, as written and in capitals.
void AddTableTexts(std::vector<Text>& texts) {
    for (const std::string& key : Localizator::Keys(Language::ENG)) {
        const std::string& value = Localizator::GetTextValue(key);
        texts.push_back({"text table " + key, value, {}});
        texts.push_back(
            {"text table " + key + " in capitals", LocalizedText::UpperCase(value), {}});
    }
}

// Each character alone, so that no letter beside it picks another script's face for it. The
// Chinese, Japanese and Korean characters are left to their languages' texts, the only ones
// that draw them.
void AddCharacters(const std::string& file, std::vector<Text>& texts) {
    std::ifstream in(file, std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::size_t pos = 0; pos < all.size();) {
        const std::size_t begin = pos;
        const platform::FontLibrary::Script script =
            platform::FontLibrary::ScriptOf(platform::NextCodePoint(all, pos));
        if (script != platform::FontLibrary::Script::Han &&
            script != platform::FontLibrary::Script::Hangul) {
            texts.push_back({"the game's files", all.substr(begin, pos - begin), {}});
        }
    }
}

std::string Utf8Of(std::uint32_t code) {
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

// What a player may type (the rating prompt's comment) in the scripts of the faces for every
// text, as far as the whole regular face has them: a label's markup can set it in any style, and
// a bold or oblique face cut down to the game's texts leaves the rest to the regular one.
void AddPlayerCharacters(platform::FontLibrary& fonts, std::vector<Text>& texts) {
    TTF_Font* regular = fonts.PrimaryFont(false, false, kProbePixels);
    constexpr std::uint32_t kLastCyrillic = 0x52F;
    for (std::uint32_t code = 0x21; code <= kLastCyrillic && regular != nullptr; ++code) {
        if (TTF_GlyphIsProvided32(regular, code) != 0) {
            texts.push_back({"a player's words", Utf8Of(code), {}});
        }
    }
}

void CheckText(platform::FontLibrary& fonts, const Text& text, const std::string& locale,
               Misses& misses) {
    std::vector<platform::FontLibrary::Segment> segments;
    for (int style = 0; style < 4; ++style) {
        fonts.Split(text.value, (style & 1) != 0, (style & 2) != 0, segments);
        for (const platform::FontLibrary::Segment& segment : segments) {
            TTF_Font* font = fonts.Font(segment, kProbePixels);
            for (std::size_t pos = segment.begin; pos < segment.end;) {
                const std::uint32_t code = platform::NextCodePoint(text.value, pos);
                if (code > 0x20 && (font == nullptr || TTF_GlyphIsProvided32(font, code) == 0)) {
                    misses[{code, text.where}].insert(locale);
                }
            }
        }
    }
}

// Every text under each device locale that shows it.
void CheckTexts(platform::Engine& engine, platform::FontLibrary& fonts,
                const std::vector<Text>& texts, Misses& misses) {
    for (const char* locale : kDeviceLocales) {
        engine.device().SetLanguage(locale);
        const PrivacyLocalizator::Language shown =
            PrivacyLocalizator::LanguageForLocale(engine.device().locale());
        std::vector<Text> all = texts;
        AddTableTexts(all);
        for (const Text& text : all) {
            if (!text.onlyIn || *text.onlyIn == shown) {
                CheckText(fonts, text, locale, misses);
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bool writeTexts = argc == 3 && std::string_view(argv[1]) == "--texts";
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: greyhide_font_check FONT_LIST CHARACTERS\n"
                     "       greyhide_font_check --texts FOLDER\n");
        return 2;
    }
    platform::EngineOptions options;
    options.echoLogToStderr = false;
    options.services = platform::OpenStandardServices;
    platform::Engine engine(options);
    if (!engine.assets().ReadText(kPolicyPath)) {
        std::fprintf(stderr, "font check: no policy at %s in the content\n", kPolicyPath);
        return 2;
    }
    if (writeTexts) {
        return WriteLanguageTexts(engine.assets(), argv[2]);
    }
    setenv("GREYHIDE_FONT_LIST", argv[1], 1);
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "font check: %s\n", TTF_GetError());
        return 2;
    }

    Misses misses;
    {
        platform::FontLibrary fonts;
        if (!fonts.ok()) {
            std::fprintf(stderr, "font check: no face in %s\n", argv[1]);
            return 2;
        }
        std::vector<Text> texts = PrivacyTexts(engine.assets());
        AddCharacters(argv[2], texts);
        // The faces a start has (those for typed text cut down), then the whole ones a player's
        // typing brings, which must draw a player's words besides.
        CheckTexts(engine, fonts, texts, misses);
        fonts.WantTypedText();
        fonts.TakeTypingFaces();
        AddPlayerCharacters(fonts, texts);
        CheckTexts(engine, fonts, texts, misses);
    }
    TTF_Quit();
    for (const auto& [miss, locales] : misses) {
        std::string devices;
        for (const std::string& locale : locales) {
            devices += (devices.empty() ? "" : " ") + locale;
        }
        std::fprintf(stderr, "font check: U+%04X in %s has no packed face (device %s)\n",
                     static_cast<unsigned>(miss.first), miss.second.c_str(), devices.c_str());
    }
    return misses.empty() ? 0 : 1;
}
