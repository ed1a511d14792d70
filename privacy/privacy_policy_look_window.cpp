/*
 * Shows the policy view after a short loading phase and handles the withdrawal of consent. Awake
 * and CheckConnection both go through StartLoading, whose coroutine changes the two flags after a
 * wait and redraws through SetInterfaceState. DeniedPolicy clears the stored acceptance, then
 * either quits or removes the ad objects and asks for the first screen.
 */
#include "privacy/privacy_policy_look_window.h"

#include <nlohmann/json.hpp>

#include "ads/ads.h"
#include "ads/pomvex_ads_scheduler_icon.h"
#include "platform/core/engine.h"
#include "platform/core/reference_check.h"
#include "platform/ui/label.h"
#include "privacy/privacy_localizator.h"
#include "privacy/privacy_policy_apply_window.h"

namespace {

constexpr int kFirstScreen = 0;

}  // namespace

const platform::HandlerTable& PrivacyPolicyLookWindow::Handlers() const {
    using platform::Handler;
    static const platform::HandlerTable table(
        "PrivacyPolicyLookWindow",
        {Handler("DeniedPolicy", &PrivacyPolicyLookWindow::DeniedPolicy),
         Handler("CheckConnection", &PrivacyPolicyLookWindow::CheckConnection)});
    return table;
}

void PrivacyPolicyLookWindowRefs::CheckRefs(platform::ReferenceCheck& check) const {
    check.Require("PolicyContainer", PolicyContainer).Require("PolicyEnterText", PolicyEnterText);
}

void PrivacyPolicyLookWindow::CheckReferences(platform::ReferenceCheck& check) const {
    check.In("PrivacyPolicyLookWindow");
    CheckRefs(check);
}

void PrivacyPolicyLookWindow::Inspect(nlohmann::json& out) const {
    out["isPoliticsLoaded"] = isPoliticsLoaded;
    out["isPoliticsLoading"] = isPoliticsLoading;
    out["AppBehaviourAfterDenied"] =
        AppBehaviourAfterDenied == AppBehaviour::Reload ? "Reload" : "Quit";
    out["Test"] = Test;
}

void PrivacyPolicyLookWindow::Awake() {
    StartLoading();
    if (TestOffOnCompile) {
        Test = false;
    }
}

void PrivacyPolicyLookWindow::StartLoading() {
    // The flag goes up before the redraw, so the label says loading and not lost connection while
    // the coroutine waits.
    isPoliticsLoading = true;
    SetInterfaceState();
    StartCoroutine(PreparePolicy());
}

platform::Routine PrivacyPolicyLookWindow::PreparePolicy() {
    co_await platform::WaitForFrame();
    isPoliticsLoaded = true;
    isPoliticsLoading = false;
    SetInterfaceState();
}

// Loaded is tested before loading, so once it is true the container is shown and the label hidden,
// whatever the loading flag says.
void PrivacyPolicyLookWindow::SetInterfaceState() const {
    platform::Label* label = PolicyEnterText.Get();
    platform::Object* container = PolicyContainer.Get();
    if (isPoliticsLoaded) {
        if (label != nullptr) {
            label->gameObject().SetActive(false);
        }
        if (container != nullptr) {
            container->SetActive(true);
        }
        return;
    }
    if (label != nullptr) {
        label->SetText(PrivacyLocalizator::GetTextValue(
            isPoliticsLoading ? "PrivacyPolicy.Loading" : "PrivacyPolicy.LostIntenetConnection"));
    }
    if (container != nullptr) {
        container->SetActive(false);
    }
}

void PrivacyPolicyLookWindow::CheckConnection() {
    if (!isPoliticsLoaded) {
        StartLoading();
    }
}

void PrivacyPolicyLookWindow::DeniedPolicy() {
    // Removed before the choice between quitting and reloading, so neither path leaves a stored
    // acceptance and the apply window reads Appear as 0 again.
    engine().settings().DeleteKey(PrivacyPolicyApplyWindow::PrefsKeyAppear);
    if (AppBehaviourAfterDenied == AppBehaviour::Quit) {
        engine().device().Quit();
        return;
    }
    // Reached on the reload path alone; quitting has returned above.
    RemoveAds();
    // At the end of this frame: the press that withdrew is still being handled.
    if (const std::string* first = engine().screens().NameOf(kFirstScreen)) {
        engine().screens().LoadAsync(*first);
    }
}

void PrivacyPolicyLookWindow::RemoveAds() const {
    platform::Engine& runtime = engine();
    for (PomvexAdsSchedulerIcon* icon : runtime.FindObjectsOfType<PomvexAdsSchedulerIcon>()) {
        runtime.DestroyImmediate(icon->gameObject());
    }
    if (ADS* ads = runtime.FindObjectOfType<ADS>()) {
        // The banner pointer is static and outlives the ADS object, so the banner is destroyed and
        // the pointer nulled first; otherwise a later ADS could find a dangling pointer.
        if (ADS::bannerView != nullptr) {
            ADS::bannerView->Destroy();
            ADS::bannerView = nullptr;
        }
        runtime.DestroyImmediate(ads->gameObject());
    }
}
