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
    return std::any_of(url.begin(), url.end(),
                       [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

}  // namespace

void Device::SetLanguage(std::string code) {
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    language_ = code.empty() ? "en" : std::move(code);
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
    openedUrls_.push_back(url);
    if (urlOpener_) {
        urlOpener_(url);
    }
    return true;
}

std::string Device::LanguageFromLocale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0') {
            continue;
        }
        const std::string locale(value);
        const auto end = locale.find_first_of("_.@");
        std::string code = locale.substr(0, end);
        if (code == "C" || code == "POSIX") {
            return "en";
        }
        std::transform(code.begin(), code.end(), code.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return code.empty() ? "en" : code;
    }
    return "en";
}

}  // namespace platform
