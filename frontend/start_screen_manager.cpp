/*
 * Handles the start screen's sound switch, exits, rating prompt and back key. Start prepares the
 * rune offer, applies the stored sound setting and copies the stored hero into Variables for the
 * other screens. Both sound controls end in SetSound, which writes the same setting that Start
 * reads back. The ways to the level map and the hero selection raise the loading cover and then
 * ask the ad manager for an interstitial and the next scene. LateUpdate polls the back key and has
 * to tell a press meant for the game from one meant for an ad.
 */
#include "frontend/start_screen_manager.h"

#include "ads/ads.h"
#include "common/anal_helper.h"
#include "platform/core/engine.h"
#include "platform/core/preferences.h"
#include "platform/core/reference_check.h"
#include "platform/services/interstitial_ad_service.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "state/variables.h"

namespace {

// The screen label sent with the analytics events for the play, rating and more-games buttons.
constexpr std::string_view kScreenEvent = "START";

}  // namespace

const platform::HandlerTable& StartScreenManager::Handlers() const {
    using platform::Handler;
    // Passing the offer's table as the base lets buttons on this screen reach the rune window's
    // handlers by name as well.
    static const platform::HandlerTable table(
        "StartScreenManager",
        {Handler("OnClick_Play", &StartScreenManager::OnClick_Play),
         Handler("OnClick_Rate", &StartScreenManager::OnClick_Rate),
         Handler("OnClick_MoreGames", &StartScreenManager::OnClick_MoreGames),
         Handler("OnClick_ChooseCharacters", &StartScreenManager::OnClick_ChooseCharacters),
         Handler("OnClick_SwitchSound", &StartScreenManager::OnClick_SwitchSound),
         Handler("OnSlider_SwitchSound", &StartScreenManager::OnSlider_SwitchSound)},
        &OfferHandlers());
    return table;
}

void StartScreenManagerRefs::Check(platform::ReferenceCheck& check) const {
    check.Require("RateWindow", RateWindow)
        .Require("LoadingWindow", LoadingWindow)
        .Require("SoundSlider", SoundSlider)
        .Require("SoundImg", SoundImg);
}

void StartScreenManager::CheckReferences(platform::ReferenceCheck& check) const {
    // The class has to be named first: neither of the two checks below does it.
    check.In("StartScreenManager");
    Check(check);
    CheckOfferReferences(check);
}

void StartScreenManager::Start() {
    StartOffer();
    LoadSoundSettings();
    Variables::CurrentCharacter =
        engine().settings().GetInt(Variables::CurrentCharacter_SaveKey, 0);
}

void StartScreenManager::LateUpdate() {
    // Only this screen listens for the back key; it leaves at once, with nothing saved first.
    // While an interstitial covers the screen the key is the ad's: it closes the ad.
    const auto* interstitials = engine().FindModule<platform::InterstitialAdService>();
    // The service may be absent altogether, which counts as no ad showing, so the back key then
    // quits.
    const bool adShowing = interstitials != nullptr && interstitials->showing() != nullptr;
    if (engine().device().backKeyPressed() && !adShowing) {
        engine().device().Quit();
    }
}

void StartScreenManager::LoadSoundSettings() {
    // Sound is on when nothing has been stored yet. This method only applies the setting and does
    // not write it back.
    const bool on = engine().settings().GetInt(Variables::SoundSettings_SaveKey, 1) != 0;
    engine().audio().SetMasterVolume(on ? 1.0f : 0.0f);
    if (platform::Image* image = SoundImg.Get()) {
        image->SetSprite(on ? onSound : offSound);
    }
}

void StartScreenManager::SetSound(bool on) {
    engine().audio().SetMasterVolume(on ? 1.0f : 0.0f);
    engine().settings().SetInt(Variables::SoundSettings_SaveKey, on ? 1 : 0);
    if (platform::Image* image = SoundImg.Get()) {
        image->SetSprite(on ? onSound : offSound);
    }
}

void StartScreenManager::OnClick_Play() {
    ShowLoading();
    ChangeScreen("Levels");
    ++ADS::countADS;
    AnalHelper::SendButtonEvent(kScreenEvent, AnalHelper::StandartButton::START);
    PlayClick();
}

void StartScreenManager::OnClick_ChooseCharacters() {
    ShowLoading();
    ChangeScreen("Choose");
    Variables::BackScreenName = "StartScreen";
    ++ADS::countADS;
    PlayClick();
}

void StartScreenManager::OnClick_Rate() {
    // A new prompt on every press, over whatever the canvas shows.
    if (RateWindow != nullptr) {
        auto* canvas = engine().FindObjectOfType<platform::Canvas>();
        // The prompt is placed under the canvas when one is found; otherwise it is created without
        // a parent.
        engine().Instantiate(*RateWindow, canvas != nullptr ? &canvas->gameObject() : nullptr);
    }
    ++ADS::countADS;
    PlayClick();
    AnalHelper::SendButtonEvent(kScreenEvent, AnalHelper::StandartButton::RATING);
}

void StartScreenManager::OnClick_MoreGames() {
    // The key data is optional, so it is tested before the account page is read from it.
    const auto& keyData = Android.Android.KeyData;
    engine().device().OpenURL(keyData ? keyData->Key.AccountUrl : std::string());
    ++ADS::countADS;
    AnalHelper::SendButtonEvent(kScreenEvent, AnalHelper::StandartButton::MORE_GAMES);
    PlayClick();
}

void StartScreenManager::OnClick_SwitchSound() {
    // Toggles from the stored value rather than the current volume. On a first run the default of
    // 1 makes the first press turn the sound off.
    SetSound(engine().settings().GetInt(Variables::SoundSettings_SaveKey, 1) != 1);
}

void StartScreenManager::OnSlider_SwitchSound() {
    if (const platform::Slider* slider = SoundSlider.Get()) {
        // The slider works as a switch, not a level: 0 mutes, while 0.3 gives full volume just as
        // 1 does.
        SetSound(slider->value() != 0.0f);
    }
}

// A finished video pays the amount standing when it ends, and the base's empty ShowRuneTotal takes
// the new total.
void StartScreenManager::ADS_CallBack() {
    CreditOfferedRunes();
}

void StartScreenManager::ShowLoading() {
    if (platform::Object* cover = LoadingWindow.Get()) {
        cover->SetActive(true);
    }
}

void StartScreenManager::ChangeScreen(const char* screenName) {
    if (ADS* ads = engine().FindObjectOfType<ADS>()) {
        ads->ShowInterstitialAndLoadScene(screenName);
    }
}
