#include "platform/core/device.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/core/log.h"
#include "platform/core/utf8.h"

namespace platform {

namespace {

bool IsWebAddress(const std::string& url) {
    std::string scheme;
    const auto colon = url.find("://");
    if (colon == std::string::npos) {
        return false;
    }
    scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const bool hasHost = url.size() > colon + 3;
    return hasHost && (scheme == "http" || scheme == "https");
}

// The code point of the well-formed UTF-8 sequence at `at`, advancing past it; a stray or
// cut-off byte reads as itself, one byte long.
char32_t NextCodePoint(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    const int length = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 1;
    if (length == 1 || at + length > text.size()) {
        ++at;
        return lead;
    }
    char32_t point = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            ++at;
            return lead;
        }
        point = (point << 6) | (byte(at + i) & 0x3F);
    }
    at += length;
    return point;
}

// Characters that show nothing or turn the text around them: control characters, the bidi
// marks, embeddings, overrides and isolates, zero-width characters, the byte-order mark, tags.
// An address holding one can read as another in the browser's bar, or in a log.
bool IsHiddenOrControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD || c == 0x34F || c == 0x61C ||
           c == 0x115F || c == 0x1160 || c == 0x17B4 || c == 0x17B5 || c == 0x180E ||
           (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x206F) || c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) ||
           c == 0xFEFF || c == 0xFFA0 || (c >= 0xFFF0 && c <= 0xFFFB) ||
           (c >= 0xE0000 && c <= 0xE0FFF);
}

// The first hidden or control character of `url`, if any.
std::optional<char32_t> HiddenCharacter(std::string_view url) {
    for (std::size_t at = 0; at < url.size();) {
        const char32_t c = NextCodePoint(url, at);
        if (IsHiddenOrControl(c)) {
            return c;
        }
    }
    return std::nullopt;
}

// The part between the scheme and the path names the host, and may hide user information before
// an '@' ("https://trusted.example@elsewhere.example/"). A backslash there is read as the path's
// start by browsers and as part of the name by others, so it is refused with it.
bool HasUserInformation(std::string_view url) {
    const std::size_t start = url.find("://") + 3;
    const std::string_view authority = url.substr(start, url.find_first_of("/?#", start) - start);
    return authority.find_first_of("@\\") != std::string_view::npos;
}

// U+202E, as a log line shows a character that cannot be shown.
std::string CodePointName(char32_t c) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    return name;
}

// `url` for a log line: each hidden or control character written out by its name, so that the
// line reads as the address is.
std::string Shown(std::string_view url) {
    std::string shown;
    for (std::size_t at = 0; at < url.size();) {
        const std::size_t from = at;
        const char32_t c = NextCodePoint(url, at);
        shown += IsHiddenOrControl(c) ? "<" + CodePointName(c) + ">"
                                      : std::string(url.substr(from, at - from));
    }
    return Utf8::OneLine(shown);
}

// Why `url` is not opened, or empty when it may be.
std::string RefusalOf(const std::string& url) {
    if (!IsWebAddress(url)) {
        return "Refused to open an address that is not http or https: " + Shown(url);
    }
    if (const std::optional<char32_t> hidden = HiddenCharacter(url)) {
        return "Refused to open an address holding the invisible or control character " +
               CodePointName(*hidden) + ": " + Shown(url);
    }
    if (HasUserInformation(url)) {
        return "Refused to open an address with user information before its host: " + Shown(url);
    }
    return {};
}

template <class Test>
bool AllOf(std::string_view text, Test test) {
    // Empty text passes, so ParseLocale accepts a missing modifier and callers test the length
    // themselves.
    return std::all_of(text.begin(), text.end(), [test](unsigned char c) { return test(c) != 0; });
}

int IsLetter(int c) {
    return std::isalpha(c);
}
int IsDigit(int c) {
    return std::isdigit(c);
}
int IsLetterOrDigit(int c) {
    return std::isalnum(c);
}

// Lower case with `capitals` leading letters in upper case (title case for scripts).
std::string Cased(std::string_view text, std::size_t capitals) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        out[i] = static_cast<char>(i < capitals ? std::toupper(c) : std::tolower(c));
    }
    return out;
}

// The POSIX modifiers that name a script; the others ("euro", "valencia") say nothing of it.
std::string ScriptOfModifier(std::string_view modifier) {
    const std::string name = Cased(modifier, 0);
    if (name == "latin") {
        return "Latn";
    }
    if (name == "cyrillic") {
        return "Cyrl";
    }
    return {};
}

// Fills script and region from the subtags after the language; false for a subtag that is
// neither, nor a BCP 47 variant (5 to 8 letters or digits), for one out of order or an empty one.
bool ReadSubtags(std::string_view rest, Device::Locale& locale) {
    // A trailing separator brings one more round with an empty subtag, which the last branch
    // refuses: "zh-" is unreadable.
    for (bool more = true; more;) {
        const std::size_t end = rest.find_first_of("-_");
        const std::string_view subtag = rest.substr(0, end);
        more = end != std::string_view::npos;
        rest = more ? rest.substr(end + 1) : std::string_view{};
        const bool letters = AllOf(subtag, IsLetter);
        // A script counts only before the region: in "zh-TW-Hant" the last subtag falls through to
        // the length test and fails.
        if (subtag.size() == 4 && letters && locale.script.empty() && locale.region.empty()) {
            locale.script = Cased(subtag, 1);
        } else if (((subtag.size() == 2 && letters) ||
                    (subtag.size() == 3 && AllOf(subtag, IsDigit))) &&
                   locale.region.empty()) {
            locale.region = Cased(subtag, subtag.size());
        } else if (subtag.size() < 5 || subtag.size() > 8 || !AllOf(subtag, IsLetterOrDigit)) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<Device::Locale> Device::ParseLocale(std::string_view text) {
    const std::size_t at = text.find('@');
    const std::string_view modifier =
        at == std::string_view::npos ? std::string_view{} : text.substr(at + 1);
    // With no '@' the position is npos and substr keeps the whole text; the same holds for '.' and
    // the separators below.
    std::string_view body = text.substr(0, at);
    body = body.substr(0, body.find('.'));  // the codeset says nothing of the language
    if (body == "C" || body == "POSIX") {
        return Locale{};
    }
    const std::size_t end = body.find_first_of("-_");
    const std::string_view language = body.substr(0, end);
    if (language.size() < 2 || language.size() > 3 || !AllOf(language, IsLetter) ||
        !AllOf(modifier, IsLetterOrDigit)) {
        return std::nullopt;
    }
    Locale locale;
    locale.language = Cased(language, 0);
    if (end != std::string_view::npos && !ReadSubtags(body.substr(end + 1), locale)) {
        return std::nullopt;
    }
    if (locale.script.empty()) {
        // A script subtag wins over the modifier: "sr-Cyrl@latin" stays Cyrl.
        locale.script = ScriptOfModifier(modifier);
    }
    return locale;
}

void Device::SetLanguage(std::string_view locale) {
    locale_ = ParseLocale(locale).value_or(Locale{});
}

void Device::SetScreenSize(int width, int height) {
    screenWidth_ = std::max(1, width);
    screenHeight_ = std::max(1, height);
}

bool Device::OpenURL(const std::string& url) {
    if (const std::string refusal = RefusalOf(url); !refusal.empty()) {
        Log::Write(refusal);
        return false;
    }
    openedUrls_.push_back(url);
    if (urlOpener_) {
        urlOpener_(url);
    }
    return true;
}

std::string Device::SystemLocale() {
    // POSIX precedence: LC_ALL overrides the category variable, which overrides LANG; an empty
    // value counts as unset.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return "en";
}

}  // namespace platform
