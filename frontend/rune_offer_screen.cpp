/*
 * Runs the offer of runes for a rewarded video. Opening draws the step limit, each refusal below
 * it raises the offer, and a refusal at the limit resets the offer and closes the window.
 * Accepting only requests the video; the runes are credited later, when a derived screen's
 * ADS_CallBack calls CreditOfferedRunes. The amount therefore has to survive the closing of the
 * window, and soulCount and ADS_AddSoulStep must change together.
 */
#include "frontend/rune_offer_screen.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "ads/ads.h"
#include "common/anal_helper.h"
#include "common/localizator.h"
#include "common/sound_manager.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/preferences.h"
#include "platform/core/random.h"
#include "platform/core/reference_check.h"
#include "platform/ui/label.h"
#include "state/rune_wallet.h"
#include "state/variables.h"

namespace {

void SetShown(const platform::ObjectRef& object, bool shown) {
    if (platform::Object* target = object.Get()) {
        target->SetActive(shown);
    }
}

}  // namespace

const platform::HandlerTable& RuneOfferScreen::OfferHandlers() {
    using platform::Handler;
    static const platform::HandlerTable table(
        "RuneOfferScreen",
        {Handler("OnClick_OpenADSWindow", &RuneOfferScreen::OnClick_OpenADSWindow),
         Handler("OnClick_CloseADSWindow", &RuneOfferScreen::OnClick_CloseADSWindow),
         Handler("OnClick_YesShowADS", &RuneOfferScreen::OnClick_YesShowADS),
         Handler("OnClick_NoShowADS", &RuneOfferScreen::OnClick_NoShowADS),
         // Virtual: each screen decides what a finished video pays.
         platform::HandlerEntry{"ADS_CallBack", platform::HandlerArgKind::None,
                                [](platform::Component& c, const platform::HandlerArg&) {
                                    // The cast is unchecked, so this table may only serve
                                    // components that derive from RuneOfferScreen.
                                    static_cast<RuneOfferScreen&>(c).ADS_CallBack();
                                }}});
    return table;
}

const platform::HandlerTable& RuneOfferScreen::Handlers() const {
    return OfferHandlers();
}

void RuneOfferScreen::Inspect(nlohmann::json& out) const {
    out["soulCount"] = soulCount;
    out["soulCount_default"] = soulCount_default;
    out["ADS_AddSoulStep"] = ADS_AddSoulStep;
    out["stepMax"] = stepMax;
}

// Derived screens call this from their Start; until then _SoundManager is unset and PlayClick
// stays silent.
void RuneOfferScreen::StartOffer() {
    soulCount = soulCount_default;
    _SoundManager = engine().FindObjectOfType<SoundManager>();
}

void RuneOfferScreen::OnClick_OpenADSWindow() {
    SetShown(ADSWindow, true);
    // The upper bound is exclusive. A draw of 0 makes the first refusal of a fresh offer close the
    // window; draws 4 and 5 both allow four raises.
    stepMax = std::min(platform::Random::Range(0, kStepDraws), kLastStep);
    ++ADS::countADS;
    PlayClick();
}

void RuneOfferScreen::OnClick_CloseADSWindow() {
    SetShown(ADSWindow, false);
    ++ADS::countADS;
    PlayClick();
}

void RuneOfferScreen::OnClick_YesShowADS() {
    // Must come before the request, so that a screen with several kinds of reward can note which
    // one the video is for before a callback arrives.
    BeforeVideoRequest();
    if (ADS* ads = engine().FindObjectOfType<ADS>()) {
        ads->ShowVideoAds();
    }
    // Closing leaves soulCount alone, because the finished video pays that amount. It also counts
    // and clicks on its own, so one acceptance adds 2 to countADS.
    OnClick_CloseADSWindow();
    ++ADS::countADS;
    PlayClick();
}

void RuneOfferScreen::OnClick_NoShowADS() {
    const int step = ADS_AddSoulStep;
    if (step != stepMax && step >= 0 && step < kLastStep) {
        ADS_AddSoulStep = step + 1;
        // The new step is step + 1, so its factor is step + 2. With a base of 10, the first
        // refusal offers 20 and the fourth 50.
        soulCount = soulCount_default * (step + 2);
        ShowOffer();
        // Steps 2, 3 and 4 share one text; only the amount tells them apart.
        ShowStepText(ADS_AddSoulStep == 1 ? "adsStep1" : "adsStep2");
        PlayClick();
        return;
    }
    ADS_AddSoulStep = 0;
    soulCount = soulCount_default;
    ShowOffer();
    ShowStepText("adsStep0");
    PlayClick();
    OnClick_CloseADSWindow();
    ++ADS::countADS;
    PlayClick();
}

void RuneOfferScreen::CreditOfferedRunes() {
    // Credit has to read soulCount before the reset below. The total it returns goes to the
    // screen's own ShowRuneTotal, which does nothing unless overridden.
    ShowRuneTotal(RuneWallet::Credit(engine().settings(), soulCount));
    AnalHelper::SendAdsEvent(AnalHelper::AdsType::REWARDED_UNITY, "RUNES", false);
    // The step text stays as it was; only the offer goes back to its base.
    ADS_AddSoulStep = 0;
    soulCount = soulCount_default;
    ShowOffer();
}

void RuneOfferScreen::PlayClick() const {
    if (SoundManager* sound = _SoundManager.Get()) {
        sound->PlaySound(SoundManager::ChooseSound::Click);
    }
}

// Names no class itself, so the caller must have called In on the same check first.
void RuneOfferRefs::CheckOfferReferences(platform::ReferenceCheck& check) const {
    check.Require("ADSWindow", ADSWindow)
        .Require("ADSText", ADSText)
        .Require("SoulCount", SoulCount);
}

void RuneOfferScreen::CheckReferences(platform::ReferenceCheck& check) const {
    check.In("RuneOfferScreen");
    CheckOfferReferences(check);
}

void RuneOfferScreen::ShowOffer() const {
    if (platform::Label* label = SoulCount.Get()) {
        label->SetText(std::to_string(soulCount));
    }
}

void RuneOfferScreen::ShowStepText(std::string_view key) const {
    if (platform::Label* label = ADSText.Get()) {
        label->SetText(Localizator::GetTextValue(key));
    }
}
