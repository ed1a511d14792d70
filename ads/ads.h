#pragma once
// The one ad manager of a run: the banner of the play screen, the interstitial in front of a
// screen change, rewarded videos with the call back to the active screen, and the start of the
// cross-promotion client. It survives screen changes; a second one removes itself.

#include <memory>
#include <string>

#include "ads/android_project_config.h"
#include "ads/i_pomvex_ads_listener.h"
#include "ads/ios_project_config.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object_ref.h"
#include "platform/services/ad_request.h"
#include "platform/services/banner_ad_service.h"
#include "platform/services/interstitial_ad_service.h"
#include "platform/services/rewarded_video_service.h"

namespace platform {
class Engine;
class Object;
class VariableRegistry;
}  // namespace platform

class ADS : public platform::Component, public IPomvexAdsListener {
public:
    using Banner = platform::BannerAdService::Banner;
    using Interstitial = platform::InterstitialAdService::Interstitial;
    using ShowResult = platform::RewardedVideoService::ShowResult;

    std::string UnityAdsId;
    std::string BannerId;
    std::string InterstitialId;
    std::string PomvexId;
    std::string UnityAdsId_IOS;
    std::string BannerId_IOS;
    std::string InterstitialId_IOS;
    // The screen object the cross-promotion icon is placed under.
    std::string NameParentForIcon;
    float BannerPositionX = 0.0f;
    float BannerPositionY = 0.0f;
    platform::Vector2 AnchorMin;
    platform::Vector2 AnchorMax;
    // Authored, but nothing reads it; a screen may leave it unset.
    platform::ObjectRef Loadscreen;

    static std::shared_ptr<Banner> bannerView;
    // Button presses and screen changes since the last interstitial or cross-promotion show.
    static int countADS;
    // Rewarded videos started in this run.
    static int Only5Video;

    void ShowInterstitialAndLoadScene(const std::string& sceneName);
    void ShowBackInterstitialAndLoadScene(const std::string& sceneName);
    void ShowVideoAds();

    static void ShowBanner();
    static void HideBanner();
    void RequestBanner();
    void RequestInterstitial();
    void ToastMessage();

    void onLoad() override;
    void onFail() override;
    void onClose() override;

    // Banner events.
    void HandleOnAdLoaded();
    void HandleOnAdLeavingApplication();
    // Interstitial events.
    void HandleOnAdOpened();
    void HandleOnAdLeftApplication();
    void HandleInterstitialClosed();

    const platform::HandlerTable& Handlers() const override;

protected:
    void Awake() override;
    void Start() override;

private:
    static constexpr int kVideosPerRun = 5;
    static constexpr int kClicksBeforeInterstitial = 3;

    ::IOSProjectConfig IOS;
    ::AndroidProjectConfig Android;
    std::shared_ptr<Interstitial> interstitial;
    static std::string nextScene;
    static std::string currentScene;
    bool isGoogleADS = true;
    std::string TestDeviceID;
    std::string TestDeviceID1;
    std::string TestDeviceID2;
    std::string TestDeviceID3;
    std::string TestDeviceID4;
    std::string TestDeviceID5;
    std::string TestDeviceID6;
    std::string TestDeviceID7;
    std::string TestDeviceID8;
    // The carrier of the screen change; it goes with the screen it was made under.
    platform::ObjectRef GO;

    void ShowUnityADSVideo();
    void RequestVideoAds();
    void RequestPomvexAds();
    void RequestPomvexIcon();
    void HandleShowResult(ShowResult result);
    void LoadScene();

    // The screen change's carrier under "Canvas", with its screen loader.
    void CreateLoader();
    void ReadTestDevices();
    platform::AdRequest BuildRequest() const;
    // The failed-video fallback of the play and character screens.
    void CallBackFailed() const;
    void CallBackSkipped() const;
    void CallBackFinished() const;
    void OnScreenLoaded(const std::string& screenName) const;

    bool duplicate_ = false;
};

// Makes the counters visible to automation as "ADS.countADS" and "ADS.Only5Video".
void RegisterAdsStatics(platform::VariableRegistry& registry);

// The ad manager's object "ADS" with ADS and ToastMessageScript, as every screen holds it.
void AddAdManager(platform::Engine& engine);
