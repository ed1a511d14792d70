/*
 * Lets a script decide how the next ad request turns out, so reward and failure paths can be
 * tested repeatably. Ads checks the word count and picks the service, and a helper turns the
 * outcome word into a call on that service's module. Anything unrecognised returns the usage text
 * as the error, before a service is told anything.
 */
#include "platform/automation/ad_commands.h"

#include <string_view>

#include "platform/automation/script_runner.h"
#include "platform/core/engine.h"
#include "platform/services/interstitial_ad_service.h"
#include "platform/services/rewarded_video_service.h"

namespace platform {

namespace {

constexpr std::string_view kUsage =
    "usage: ads rewarded finished|skipped|failed|unavailable | ads interstitial loaded|none";

ScriptRunner::Error Rewarded(Engine& engine, std::string_view outcome) {
    RewardedVideoService& video = engine.Module<RewardedVideoService>();
    if (outcome == "finished") {
        video.ForceNextResult(RewardedVideoService::ShowResult::Finished);
    } else if (outcome == "skipped") {
        video.ForceNextResult(RewardedVideoService::ShowResult::Skipped);
    } else if (outcome == "failed") {
        video.ForceNextResult(RewardedVideoService::ShowResult::Failed);
    } else if (outcome == "unavailable") {
        // Unavailability has its own call because it is not one of the ShowResult values used
        // above.
        video.ForceNextUnavailable();
    } else {
        return std::string(kUsage);
    }
    return std::nullopt;
}

ScriptRunner::Error Interstitial(Engine& engine, std::string_view outcome) {
    if (outcome != "loaded" && outcome != "none") {
        return std::string(kUsage);
    }
    // The check above leaves two words, so anything but "loaded" means "none" here.
    engine.Module<InterstitialAdService>().ForceFill(outcome == "loaded");
    return std::nullopt;
}

ScriptRunner::Error Ads(ScriptRunner& runner, const ScriptRunner::Args& args) {
    if (args.size() != 2) {
        return std::string(kUsage);
    }
    if (args[0] == "rewarded") {
        return Rewarded(runner.engine(), args[1]);
    }
    if (args[0] == "interstitial") {
        return Interstitial(runner.engine(), args[1]);
    }
    return std::string(kUsage);
}

}  // namespace

void RegisterAdCommands(ScriptRunner& runner) {
    // The runner's constructor already registers a placeholder named "ads" that only reports an
    // error. AddCommand overwrites by name, so this must run after the runner is built.
    runner.AddCommand("ads", Ads);
}

}  // namespace platform
