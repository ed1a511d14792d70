/*
 * Simulates a rewarded-video network with at most one video playing at a time. After
 * initialization a video becomes ready once the load time has passed, and again after each one
 * that ends. Showing it holds the game clock and opens the overlay; the per-frame tick updates the
 * countdown until time runs out, unless a skip ends it first. Requests that play nothing have
 * their result queued for a later frame.
 */
#include "platform/services/rewarded_video_service.h"

#include <cmath>
#include <utility>

#include "platform/services/ad_overlay.h"
#include "platform/services/ad_settings.h"

namespace platform {

namespace {

int WholeSecondsLeft(double seconds) {
    // Rounds up, so 4.2 s left reads 5 and the last fraction of a second still reads 1.
    return static_cast<int>(std::ceil(seconds));
}

}  // namespace

RewardedVideoService::RewardedVideoService(Engine& engine) : engine_(engine) {
    engine_.AddPhaseHook(FramePhase::AfterLateUpdate, [this] { Tick(); });
}

bool RewardedVideoService::IsSupported() const {
    return AdSettings::RewardedSupported(engine_.appSettings());
}

void RewardedVideoService::Initialize(std::string gameId, bool testMode) {
    if (!IsSupported() || initialized_) {
        return;
    }
    initialized_ = true;
    gameId_ = std::move(gameId);
    testMode_ = testMode;
    readyAt_ = now() + AdSettings::LoadSeconds(engine_.appSettings());
}

bool RewardedVideoService::IsReady() {
    // Works once: this query uses the flag up, and the next one gives the real state.
    if (forcedUnavailable_) {
        forcedUnavailable_ = false;
        return false;
    }
    return HasVideo();
}

void RewardedVideoService::Show(std::string placementId, ResultCallback callback) {
    lastPlacement_ = std::move(placementId);
    // Checked before readiness, so a forced result is reported even when no video is available.
    // Nothing is played and the clock is not held.
    if (forcedResult_) {
        const ShowResult result = *forcedResult_;
        forcedResult_.reset();
        Report(std::move(callback), result);
        return;
    }
    if (!HasVideo() || AdSettings::RewardedFails(engine_.appSettings())) {
        Report(std::move(callback), ShowResult::Failed);
        return;
    }
    const double seconds = AdSettings::VideoSeconds(engine_.appSettings());
    playing_ = Playing{std::move(callback), now() + seconds};
    // No game time passes under the video; whatever scale is set meanwhile applies after it.
    engine_.clock().Hold();
    engine_.Module<AdOverlay>().ShowVideo(WholeSecondsLeft(seconds), [this] { Skip(); });
}

void RewardedVideoService::Skip() {
    if (playing_) {
        End(ShowResult::Skipped);
    }
}

bool RewardedVideoService::HasVideo() const {
    return initialized_ && !playing_ && now() >= readyAt_ &&
           AdSettings::RewardedFill(engine_.appSettings());
}

void RewardedVideoService::Report(ResultCallback callback, ShowResult result) {
    // The frame number keeps the callback from running before Show has returned.
    pending_.push_back({std::move(callback), result, engine_.clock().frameCount()});
}

void RewardedVideoService::End(ShowResult result) {
    engine_.Module<AdOverlay>().HideVideo();
    engine_.clock().Release();
    // The next video is fetched once this one is over.
    readyAt_ = now() + AdSettings::LoadSeconds(engine_.appSettings());
    // The callback is moved out and the playing state cleared first, so that the callback finds
    // the video over and the overlay and clock already released.
    const ResultCallback callback = std::move(playing_->callback);
    playing_.reset();
    if (callback) {
        callback(result);
    }
}

void RewardedVideoService::Tick() {
    const int frame = engine_.clock().frameCount();
    std::vector<Pending> due;
    std::erase_if(pending_, [&](Pending& pending) {
        // A result queued in frame 7 is held back by that frame's tick and delivered by the tick
        // of frame 8.
        if (pending.shownInFrame >= frame) {
            return false;
        }
        due.push_back(std::move(pending));
        return true;
    });
    // Run from a separate list because a callback may call Show, which can add to the pending
    // queue.
    for (const Pending& pending : due) {
        if (pending.callback) {
            pending.callback(pending.result);
        }
    }
    // Tested after the callbacks, since one of them may have started or skipped a video.
    if (!playing_) {
        return;
    }
    const double left = playing_->endsAt - now();
    if (left <= 0.0) {
        End(ShowResult::Finished);
        return;
    }
    engine_.Module<AdOverlay>().SetCountdown(WholeSecondsLeft(left));
}

double RewardedVideoService::now() const {
    return engine_.clock().realtimeSinceStartup();
}

}  // namespace platform
