/*
 * Reads locale texts into language, script and region, lets only web addresses through to the
 * host's opener, and keeps the screen size at least one pixel each way. ParseLocale cuts off the
 * modifier and codeset, reads the language, and leaves the rest to ReadSubtags. SystemLocale
 * returns raw text, which a caller can pass to SetLanguage.
 */
#include "platform/core/device.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/core/log.h"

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

bool HasControlCharacters(const std::string& url) {
    // As unsigned, the bytes of UTF-8 text from 0x80 up pass; as signed char they would be
    // negative and count as below 0x20.
    return std::any_of(url.begin(), url.end(),
                       [](unsigned char c) { return c < 0x20 || c == 0x7f; });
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
    if (!IsWebAddress(url) || HasControlCharacters(url)) {
        Log::Write("Refused to open an address that is not http or https: " + url);
        return false;
    }
    // Recorded even when no opener is set, so true means the address was accepted, not that
    // anything opened it.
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
