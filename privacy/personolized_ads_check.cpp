/*
 * Keeps a tick box in step with the stored ad choice. OnEnable only shows what is stored; Change
 * flips and stores it, asks for new ads, redraws the tick and locks the box, and CheckOn, invoked
 * after a delay, unlocks it.
 */
#include "privacy/personolized_ads_check.h"

#include "ads/ads.h"
#include "platform/core/engine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace {

// "0" allows personalised ads, and is what an untouched setting means.
constexpr std::string_view kPersonalised = "0";
constexpr std::string_view kNonPersonalised = "1";

}  // namespace

const platform::HandlerTable& PersonolizedAdsCheck::Handlers() const {
    using platform::Handler;
    static const platform::HandlerTable table("PersonolizedAdsCheck",
                                              {Handler("Change", &PersonolizedAdsCheck::Change),
                                               Handler("CheckOn", &PersonolizedAdsCheck::CheckOn)});
    return table;
}

void PersonolizedAdsCheck::OnEnable() {
    // The stored value is compared with "0" alone, so anything else counts as non-personalised and
    // shows no tick.
    ShowTick(engine().settings().GetString(NonPersonKey, kPersonalised) == kPersonalised);
}

void PersonolizedAdsCheck::Change() {
    platform::Preferences& settings = engine().settings();
    const bool wasPersonalised = settings.GetString(NonPersonKey, kPersonalised) == kPersonalised;
    // Stored before the ads are requested, so the new choice is already in the settings when the
    // requests are made.
    settings.SetString(NonPersonKey, wasPersonalised ? kNonPersonalised : kPersonalised);
    if (ADS* ads = engine().FindObjectOfType<ADS>()) {
        ads->RequestBanner();
        ads->RequestInterstitial();
    }
    // The flag holds the state before the change, so its opposite is the new state: from "0" the
    // box goes to "1" and loses its tick.
    ShowTick(!wasPersonalised);
    if (platform::Selectable* box = CheckBoxTog.Get()) {
        box->SetInteractable(false);
        // The delayed call goes by the name CheckOn has in the handler table. It is scheduled only
        // when there was a box to lock.
        Invoke("CheckOn", kLockSeconds);
    }
}

void PersonolizedAdsCheck::CheckOn() {
    if (platform::Selectable* box = CheckBoxTog.Get()) {
        box->SetInteractable(true);
    }
}

void PersonolizedAdsCheck::ShowTick(bool personalised) const {
    if (platform::Graphic* tick = CheckBox.Get()) {
        tick->SetEnabled(personalised);
    }
}
