#pragma once
// The settings that tune the simulated ad networks: load latency, fill, video length and
// outcome. One place for their keys and defaults.

namespace platform {

class AppSettings;

struct AdSettings {
    // Real seconds a banner, interstitial or rewarded-video load takes ("ads.loadSeconds").
    static double LoadSeconds(const AppSettings& settings);
    static bool BannerFill(const AppSettings& settings);
    static bool InterstitialFill(const AppSettings& settings);
    static bool RewardedSupported(const AppSettings& settings);
    static bool RewardedFill(const AppSettings& settings);
    // Real seconds a rewarded video runs before it counts as watched ("ads.videoSeconds").
    static double VideoSeconds(const AppSettings& settings);
    // "ads.rewardedResult" = failed makes every shown video fail at once.
    static bool RewardedFails(const AppSettings& settings);
};

}  // namespace platform
