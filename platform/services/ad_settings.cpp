/*
 * Turns the app settings into the figures and switches that drive the simulated ads, reading them
 * anew on each call and keeping nothing in between.
 */
#include "platform/services/ad_settings.h"

#include <cmath>
#include <string_view>

#include "platform/core/app_settings.h"

namespace platform {

namespace {

constexpr double kDefaultLoadSeconds = 0.5;
constexpr double kDefaultVideoSeconds = 5.0;
// Longer than any sensible setting; keeps a typo from freezing an ad for hours.
constexpr double kMaxSeconds = 600.0;

double Seconds(const AppSettings& settings, std::string_view key, double fallback) {
    const double value = settings.GetNumber(key, fallback);
    // Without this test the clamp below would turn NaN into 0 and positive infinity into 600, not
    // into the default.
    if (!std::isfinite(value)) {
        return fallback;
    }
    // Out-of-range values move to the nearer limit: -3 gives 0, so a load is due at once, and 900
    // gives 600.
    return std::fmin(std::fmax(value, 0.0), kMaxSeconds);
}

}  // namespace

double AdSettings::LoadSeconds(const AppSettings& settings) {
    return Seconds(settings, "ads.loadSeconds", kDefaultLoadSeconds);
}

bool AdSettings::BannerFill(const AppSettings& settings) {
    return settings.GetBool("ads.bannerFill", true);
}

bool AdSettings::InterstitialFill(const AppSettings& settings) {
    return settings.GetBool("ads.interstitialFill", true);
}

bool AdSettings::RewardedSupported(const AppSettings& settings) {
    return settings.GetBool("ads.rewardedSupported", true);
}

bool AdSettings::RewardedFill(const AppSettings& settings) {
    return settings.GetBool("ads.rewardedFill", true);
}

double AdSettings::VideoSeconds(const AppSettings& settings) {
    return Seconds(settings, "ads.videoSeconds", kDefaultVideoSeconds);
}

bool AdSettings::RewardedFails(const AppSettings& settings) {
    // Only this exact lower-case text counts as a failure.
    return settings.GetString("ads.rewardedResult") == "failed";
}

}  // namespace platform
