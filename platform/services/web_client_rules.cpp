// What every build's web client allows: the addresses it requests and the limits it takes from
// the app settings.

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/core/app_settings.h"
#include "platform/services/web_client.h"

namespace platform {

namespace {

constexpr double kDefaultMaxBodyBytes = 4.0 * 1024 * 1024;
constexpr double kDefaultTimeoutSeconds = 30.0;
// Bounds that keep a mistyped setting from overflowing the conversions below.
constexpr double kLargestMaxBodyBytes = 1024.0 * 1024 * 1024;
constexpr double kLongestTimeoutSeconds = 24.0 * 60 * 60;

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char lower =
            (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (lower != b[i]) {
            return false;
        }
    }
    return true;
}

// Only http:// and https:// addresses; the scheme is case-insensitive.
bool IsWebAddress(std::string_view url) {
    const auto colon = url.find("://");
    if (colon == std::string_view::npos) {
        return false;
    }
    const std::string_view scheme = url.substr(0, colon);
    return EqualsIgnoringCase(scheme, "http") || EqualsIgnoringCase(scheme, "https");
}

// A positive finite setting, else the fallback.
double PositiveSetting(const AppSettings& settings, std::string_view key, double fallback) {
    const double value = settings.GetNumber(key, fallback);
    return std::isfinite(value) && value > 0.0 ? value : fallback;
}

}  // namespace

const char* WebClient::Refusal(std::string_view url) const {
    if (!IsWebAddress(url)) {
        return "Only http and https addresses can be requested";
    }
    if (!engine_.device().networkReachable()) {
        return "Network is unreachable";
    }
    return nullptr;
}

WebRequest::Limits WebClient::CurrentLimits() const {
    const AppSettings& settings = engine_.appSettings();
    const double maxBytes = PositiveSetting(settings, "web.maxBodyBytes", kDefaultMaxBodyBytes);
    const double seconds = PositiveSetting(settings, "web.timeoutSeconds", kDefaultTimeoutSeconds);
    return {static_cast<std::size_t>(std::min(maxBytes, kLargestMaxBodyBytes)),
            std::max(1L, std::lround(std::min(seconds, kLongestTimeoutSeconds) * 1000.0))};
}

}  // namespace platform
