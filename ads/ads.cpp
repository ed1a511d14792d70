/*
 * Prepares the game's ads once at start, then decides at each button press whether an ad comes
 * before the screen change. A change leaves its target in nextScene and either loads it at once or
 * waits until a closing ad calls LoadScene, so the target has to be set before an ad is shown.
 * Rewarded videos go the other way: their result is passed to the callbacks object of the screen
 * that is current when the result arrives. The banner follows screen loads. The banner, counters
 * and screen names are static, while the interstitial and the ad ids belong to the component.
 */
#include "ads/ads.h"

#include <array>
#include <cctype>
#include <string_view>

#include "ads/pomvex_ads.h"
#include "ads/pomvex_ads_icon.h"
#include "ads/screen_ad_callbacks.h"
#include "ads/toast_message_script.h"
#include "common/anal_helper.h"
#include "common/load_scene_asinc.h"
#include "common/localizator.h"
#include "platform/core/app_settings.h"
#include "platform/core/component_ref.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/variable_registry.h"

// Static because ShowBanner and HideBanner are static and work without an instance. It is null
// until the first RequestBanner, so both check it.
std::shared_ptr<ADS::Banner> ADS::bannerView;
int ADS::countADS = 0;
int ADS::Only5Video = 0;
std::string ADS::nextScene = "Start";
std::string ADS::currentScene;

namespace {

constexpr std::string_view kGameScreen = "Game";
constexpr std::string_view kChooseScreen = "Choose";
constexpr std::string_view kMenuScreens[] = {"StartScreen", "Levels", "Choose"};
constexpr std::string_view kRewardedPlacement = "rewardedVideo";
constexpr std::size_t kTestDeviceIdLength = 32;

// Accepts exactly 32 characters from 0-9 and A-F. An id with one lower-case letter is refused, as
// is one of 31 characters.
bool IsTestDeviceId(std::string_view id) {
    if (id.size() != kTestDeviceIdLength) {
        return false;
    }
    for (const char c : id) {
        // The cast matters: isdigit has undefined behaviour for a negative char, which a non-ASCII
        // byte can be.
        if (!std::isdigit(static_cast<unsigned char>(c)) && (c < 'A' || c > 'F')) {
            return false;
        }
    }
    return true;
}

// Strips spaces and tabs at both ends and returns a view into the caller's text, which must
// outlive it. For " AB " first is 1 and last is 2, so substr(1, 2) gives "AB"; blank text gives an
// empty view.
std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace

void ADS::Awake() {
    platform::Engine& runtime = engine();
    Android = AndroidProjectConfig::Load(runtime.assets());
    IOS = IOSProjectConfig::Load(runtime.assets());
    UnityAdsId = Android.General.UnityAppId;
    BannerId = Android.General.Banner;
    InterstitialId = Android.General.Intersitial;
    PomvexId = Android.Android.PomvexId;
    // A screen loaded again brings its own ad manager; the first one stays in charge.
    if (runtime.FindObjectsOfType<ADS>().size() > 1) {
        // Start reads this flag, so a duplicate requests no ads and adds no screen listener even
        // if Start still runs on it.
        duplicate_ = true;
        runtime.Destroy(gameObject());
    }
    countADS = 0;
    isGoogleADS = true;
    gameObject().SetPersistent();
}

void ADS::Start() {
    if (duplicate_) {
        return;
    }
    // Has to come first: the interstitial and banner requests below put the test device ids in as
    // they are built, so ids read later would miss them.
    ReadTestDevices();
    RequestInterstitial();
    RequestBanner();
    RequestVideoAds();
    RequestPomvexAds();
    RequestPomvexIcon();
    engine().screens().AddLoadedListener(
        *this, [this](const std::string& screenName) { OnScreenLoaded(screenName); });
}

void ADS::ShowInterstitialAndLoadScene(const std::string& sceneName) {
    CreateLoader();
    nextScene = sceneName;
    currentScene = engine().screens().currentName();
    // The ad is due from the fifth change on. Counting from 0, the calls that find 0, 1, 2 and 3
    // load directly and raise the count; the next finds 4, which is above 3. If no interstitial is
    // ready then, the count keeps rising and the next call tries again.
    const bool due =
        interstitial != nullptr && interstitial->IsLoaded() && countADS > kClicksBeforeInterstitial;
    // Show is reached only when the ad is due. If it returns false, no closed event can be relied
    // on, so the screen is loaded directly.
    if (!due || !interstitial->Show()) {
        ++countADS;
        LoadScene();
        return;
    }
    // The shown ad keeps its handlers: its closed event starts the change.
    RequestInterstitial();
    countADS = 0;
}

void ADS::ShowBackInterstitialAndLoadScene(const std::string& sceneName) {
    CreateLoader();
    nextScene = sceneName;
    currentScene = engine().screens().currentName();
    // A back press at count 0 passes without an ad but raises the count to 1, so the next one may
    // show an ad. The count is shared with ShowInterstitialAndLoadScene.
    if (countADS < 1) {
        LoadScene();
        ++countADS;
        return;
    }
    const bool interstitialLoaded = interstitial != nullptr && interstitial->IsLoaded();
    const bool pomvexLoaded = PomvexAds::IsLoaded();
    // isGoogleADS names whose turn it is: the interstitial when true, the cross-promotion ad when
    // false. The turn passes on only when the ad whose turn it is gets shown. When the other one
    // stands in, the flag stays, so the missed ad is still first choice next time.
    if (isGoogleADS && interstitialLoaded) {
        interstitial->Show();
        RequestInterstitial();
        countADS = 0;
        isGoogleADS = false;
    } else if (isGoogleADS && pomvexLoaded) {
        PomvexAds::Show();
        countADS = 0;
    } else if (!isGoogleADS && pomvexLoaded) {
        PomvexAds::Show();
        countADS = 0;
        isGoogleADS = true;
    } else if (!isGoogleADS && interstitialLoaded) {
        interstitial->Show();
        RequestInterstitial();
        countADS = 0;
    } else {
        // With neither ad loaded the count is left alone, so the next back press looks for an ad
        // again.
        LoadScene();
    }
}

void ADS::ShowVideoAds() {
    ShowUnityADSVideo();
}

void ADS::ShowUnityADSVideo() {
    platform::RewardedVideoService& video = engine().Module<platform::RewardedVideoService>();
    if (video.IsInitialized() && video.IsReady()) {
        // Values 0 to 4 let a video start, so the sixth request in a run gets the toast and the
        // failed callback instead.
        if (Only5Video < kVideosPerRun) {
            // The result arrives later, so the callback holds a ComponentRef instead of a bare
            // pointer and drops the result if the manager is gone by then.
            video.Show(std::string(kRewardedPlacement),
                       [self = platform::ComponentRef<ADS>(this)](ShowResult result) {
                           if (ADS* ads = self.Get()) {
                               ads->HandleShowResult(result);
                           }
                       });
            // Counts starts, not rewards: a skipped or failed video uses up one of the five as
            // well.
            ++Only5Video;
            return;
        }
        platform::Log::Write("5 video showed");
    }
    if (auto* toast = gameObject().GetComponent<ToastMessageScript>()) {
        toast->showToastOnUiThread(Localizator::GetTextValue("connecting_no_load"));
    }
    // No video was started, so no result will follow; the waiting screen is told of the failure
    // here.
    CallBackFailed();
}

void ADS::ShowBanner() {
    AnalHelper::SendAdsEvent(AnalHelper::AdsType::BANNER, std::nullopt, true);
    if (bannerView != nullptr) {
        bannerView->Show();
    }
}

void ADS::HideBanner() {
    if (bannerView != nullptr) {
        bannerView->Hide();
    }
}

void ADS::RequestBanner() {
    if (bannerView != nullptr) {
        bannerView->Destroy();
        bannerView = nullptr;
    }
    bannerView = engine().Module<platform::BannerAdService>().CreateBanner(
        BannerId, platform::BannerAdService::kStandardSize,
        platform::BannerAdService::Position::Bottom);
    const platform::AdRequest request = BuildRequest();
    // Handlers are connected before LoadAd so that an early event is not missed.
    bannerView->onAdLoaded().Connect(*this, &ADS::HandleOnAdLoaded);
    bannerView->onAdLeavingApplication().Connect(*this, &ADS::HandleOnAdLeavingApplication);
    bannerView->LoadAd(request);
    // The banner loads hidden; OnScreenLoaded shows it once the "Game" screen is loaded.
    bannerView->Hide();
}

void ADS::RequestInterstitial() {
    interstitial =
        engine().Module<platform::InterstitialAdService>().CreateInterstitial(InterstitialId);
    const platform::AdRequest request = BuildRequest();
    interstitial->onAdLeavingApplication().Connect(*this, &ADS::HandleOnAdLeftApplication);
    interstitial->onAdOpening().Connect(*this, &ADS::HandleOnAdOpened);
    // This event resumes the screen change that ShowInterstitialAndLoadScene or
    // ShowBackInterstitialAndLoadScene left waiting.
    interstitial->onAdClosed().Connect(*this, &ADS::HandleInterstitialClosed);
    interstitial->LoadAd(request);
}

void ADS::RequestVideoAds() {
    platform::RewardedVideoService& video = engine().Module<platform::RewardedVideoService>();
    if (video.IsSupported() && !video.IsInitialized()) {
        video.Initialize(UnityAdsId, false);
    }
}

void ADS::RequestPomvexAds() {
    // Passing this component as the context ties the load routine to its lifetime.
    PomvexAds::LoadAd(PomvexId, *this);
    PomvexAds::SetListener(this);
}

void ADS::RequestPomvexIcon() {
    PomvexAdsIcon::LoadAd(PomvexId, *this);
}

void ADS::ToastMessage() {
    if (auto* toast = gameObject().GetComponent<ToastMessageScript>()) {
        toast->showToastOnUiThread(Localizator::GetTextValue("connecting_no_load"));
    }
}

// Nothing to do on load or failure: PomvexAds::IsLoaded is asked when a back press needs an ad.
void ADS::onLoad() {}

void ADS::onFail() {}

void ADS::onClose() {
    // The closed cross-promotion ad resumes the change to nextScene, just as a closed interstitial
    // does.
    LoadScene();
}

void ADS::HandleOnAdLoaded() {}

void ADS::HandleOnAdLeavingApplication() {}

void ADS::HandleOnAdOpened() {
    AnalHelper::SendAdsEvent(AnalHelper::AdsType::INTERSTITIAL_ADMOB, std::nullopt, true);
}

void ADS::HandleOnAdLeftApplication() {}

void ADS::HandleInterstitialClosed() {
    LoadScene();
}

void ADS::HandleShowResult(ShowResult result) {
    switch (result) {
        case ShowResult::Failed:
            CallBackFailed();
            break;
        case ShowResult::Skipped:
            CallBackSkipped();
            break;
        case ShowResult::Finished:
            CallBackFinished();
            break;
    }
}

void ADS::LoadScene() {
    // An unknown name leaves the player on the current screen with a log line.
    if (!engine().screens().Has(nextScene)) {
        platform::Log::Write("ADS: no screen named " + nextScene + " to load");
        return;
    }
    // The carrier went with a screen that changed in the meantime.
    if (GO == nullptr) {
        CreateLoader();
    }
    if (auto* loader = GO->GetComponent<LoadSceneAsinc>()) {
        loader->LoadScene(nextScene);
    }
}

void ADS::CreateLoader() {
    platform::Engine& runtime = engine();
    platform::Object* canvas = runtime.Find("Canvas");
    // Without a "Canvas" the carrier becomes an object of its own, so the change still has a
    // loader.
    platform::Object& carrier = canvas != nullptr ? canvas->CreateChild("SceneLoader")
                                                  : runtime.CreateObject("SceneLoader");
    carrier.AddComponent<LoadSceneAsinc>();
    GO = carrier;
}

void ADS::ReadTestDevices() {
    const std::array<std::string*, 9> fields = {&TestDeviceID,  &TestDeviceID1, &TestDeviceID2,
                                                &TestDeviceID3, &TestDeviceID4, &TestDeviceID5,
                                                &TestDeviceID6, &TestDeviceID7, &TestDeviceID8};
    const std::string setting = engine().appSettings().GetString("ads.testDevices");
    // A view into setting, which therefore has to live until the loop ends.
    std::string_view rest = setting;
    std::size_t next = 0;
    int position = 0;
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        // With no comma left, comma is npos and substr takes the whole remainder as the last id.
        const std::string_view id = Trimmed(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        // position counts every entry for the log, while next counts only accepted ids. With a
        // good id, a bad one and a good one, the log names entry 2 and the good ones fill
        // TestDeviceID and TestDeviceID1. Valid ids beyond the ninth are dropped without a log
        // line.
        ++position;
        if (!IsTestDeviceId(id)) {
            platform::Log::Write("ADS: test device " + std::to_string(position) +
                                 " is not 32 upper-case hex digits; left out");
        } else if (next < fields.size()) {
            *fields[next++] = std::string(id);
        }
    }
}

platform::AdRequest ADS::BuildRequest() const {
    platform::AdRequest::Builder builder;
    for (const std::string* id :
         {&TestDeviceID, &TestDeviceID1, &TestDeviceID2, &TestDeviceID3, &TestDeviceID4,
          &TestDeviceID5, &TestDeviceID6, &TestDeviceID7, &TestDeviceID8}) {
        // Unfilled fields stay empty and must not be added as devices.
        if (!id->empty()) {
            builder.AddTestDevice(*id);
        }
    }
    return builder.Build();
}

// Only the play screen hears of a skipped video; the menu screens simply pay nothing.
void ADS::CallBackSkipped() const {
    // Character selection keeps a hero video pending until it hears back; a skip there takes
    // the failed path, which pays nothing and frees the next request.
    if (engine().screens().currentName() == kChooseScreen) {
        CallBackFailed();
        return;
    }
    if (engine().screens().currentName() != kGameScreen) {
        return;
    }
    if (auto* controller = engine().FindObjectOfType<GameRewardedVideoCallbacks>()) {
        controller->OnVideoSkipped();
    }
}

// The play screen and character selection listen through different callback types. On other
// screens a failure ends here without a call.
void ADS::CallBackFailed() const {
    const std::string& screen = engine().screens().currentName();
    if (screen == kGameScreen) {
        if (auto* controller = engine().FindObjectOfType<GameRewardedVideoCallbacks>()) {
            controller->OnVideoFailed();
        }
    } else if (screen == kChooseScreen) {
        if (auto* controller = engine().FindObjectOfType<RewardedVideoCallbacks>()) {
            controller->OnVideoFailed();
        }
    }
}

void ADS::CallBackFinished() const {
    const std::string& screen = engine().screens().currentName();
    if (screen == kGameScreen) {
        if (auto* controller = engine().FindObjectOfType<GameRewardedVideoCallbacks>()) {
            controller->OnVideoFinished();
        }
        return;
    }
    // Unlike a failure, a finished video is reported on all three menu screens, "StartScreen" and
    // "Levels" included.
    for (const std::string_view menu : kMenuScreens) {
        if (screen == menu) {
            if (auto* controller = engine().FindObjectOfType<RewardedVideoCallbacks>()) {
                controller->OnVideoFinished();
            }
            return;
        }
    }
}

void ADS::OnScreenLoaded(const std::string& screenName) const {
    if (screenName == kGameScreen) {
        ShowBanner();
    } else {
        HideBanner();
    }
}

const platform::HandlerTable& ADS::Handlers() const {
    // Built on the first call and then shared; the strings are the names the handlers are looked
    // up by, so renaming a method must leave them unchanged.
    static const platform::HandlerTable table(
        "ADS",
        {platform::Handler("ShowInterstitialAndLoadScene", &ADS::ShowInterstitialAndLoadScene),
         platform::Handler("ShowBackInterstitialAndLoadScene",
                           &ADS::ShowBackInterstitialAndLoadScene),
         platform::Handler("ShowVideoAds", &ADS::ShowVideoAds),
         platform::Handler("ToastMessage", &ADS::ToastMessage)});
    return table;
}

void RegisterAdsStatics(platform::VariableRegistry& registry) {
    // The registry is given addresses, which stay valid because both counters are static.
    registry.Add("ADS.countADS", &ADS::countADS);
    registry.Add("ADS.Only5Video", &ADS::Only5Video);
}

void AddAdManager(platform::Engine& engine) {
    platform::Object& object = engine.CreateObject("ADS");
    ADS& ads = object.AddComponent<ADS>();
    // Every screen has a "Canvas"; the cross-promotion icon goes there.
    ads.NameParentForIcon = "Canvas";
    // Must sit on the same object, since the manager finds it through its own gameObject.
    object.AddComponent<ToastMessageScript>();
}
