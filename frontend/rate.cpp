/*
 * Runs the rating prompt from the star press to its removal. A press on one of the lower three
 * stars swaps the small window for the big one, while the upper two open the store page after a
 * second and end in the thanks window. The outcome is kept in two settings: a flag that the player
 * has rated, and a win counter that the two dismissing handlers set to zero. Those two also
 * destroy the prompt's own object, so nothing may use it after that call.
 */
#include "frontend/rate.h"

#include "ads/ads.h"
#include "common/sound_manager.h"
#include "platform/core/app_settings.h"
#include "platform/core/engine.h"
#include "platform/core/preferences.h"
#include "platform/ui/image.h"
#include "state/variables.h"

namespace {

void SetShown(const platform::ObjectRef& window, bool shown) {
    if (platform::Object* object = window.Get()) {
        object->SetActive(shown);
    }
}

}  // namespace

const platform::HandlerTable& Rate::Handlers() const {
    using platform::Handler;
    static const platform::HandlerTable table(
        "Rate",
        {Handler("OnClick_Star", &Rate::OnClick_Star), Handler("OnClick_Yes", &Rate::OnClick_Yes),
         Handler("OnClick_No", &Rate::OnClick_No), Handler("OnClick_Send", &Rate::OnClick_Send),
         Handler("OnClick_Destroy", &Rate::OnClick_Destroy)});
    return table;
}

void Rate::Start() {
    _SoundManager = engine().FindObjectOfType<SoundManager>();
}

void Rate::OnClick_Star(int starClicked) {
    for (std::size_t i = 0; i < Stars.size(); ++i) {
        if (platform::Image* star = Stars[i].Get()) {
            // The index counts from 0, so a press on star 2 fills stars 0, 1 and 2 and empties 3
            // and 4.
            star->SetSprite(static_cast<int>(i) <= starClicked ? StarFull : StarEmpty);
        }
    }
    if (starClicked < 3) {
        Star012();
    } else {
        Star45();
    }
    ++ADS::countADS;
}

void Rate::Star012() {
    SetShown(SmallWindow, false);
    SetShown(BigWindow, true);
    PlayClick();
}

void Rate::Star45() {
    PlayClick();
    StartCoroutine(_Star45());
    // The flag is stored at once, without waiting for the delayed page.
    MarkRated();
}

platform::Routine Rate::_Star45() {
    // Real time, so the store page opens while the game is frozen too.
    co_await platform::WaitForRealSeconds(1.0f);
    OpenStorePage();
    // Reuses the send button's path for the thanks window, so a high rating adds to countADS
    // twice: here and in OnClick_Star.
    OnClick_Send();
}

void Rate::OnClick_Yes() {
    PlayClick();
    ShowThanks();
    OpenStorePage();
    MarkRated();
}

void Rate::OnClick_Send() {
    // The feedback text is deliberately not read: nothing of it leaves the device.
    PlayClick();
    ShowThanks();
    ++ADS::countADS;
    MarkRated();
}

// Unlike OnClick_Destroy, this leaves the rated flag unset; only the counter starts over.
void Rate::OnClick_No() {
    PlayClick();
    ++ADS::countADS;
    engine().settings().SetInt(Variables::RateAfter2Win_SaveKey, 0);
    // At once, not at the end of the frame: a second press cannot reach the gone prompt.
    engine().DestroyImmediate(gameObject());
}

void Rate::OnClick_Destroy() {
    PlayClick();
    ++ADS::countADS;
    engine().settings().SetInt(Variables::RateAfter2Win_SaveKey, 0);
    MarkRated();
    engine().DestroyImmediate(gameObject());
}

void Rate::PlayClick() const {
    if (_SoundManager != nullptr) {
        _SoundManager->PlaySound(SoundManager::ChooseSound::Click);
    }
}

void Rate::ShowThanks() {
    SetShown(Windows, false);
    SetShown(ThanksWindow, true);
}

void Rate::OpenStorePage() const {
    const std::string page = engine().appSettings().GetString(StorePageSetting);
    // With no page configured the device is not asked to open anything, yet the callers still
    // thank the player and store the flag.
    if (!page.empty()) {
        engine().device().OpenURL(page);
    }
}

void Rate::MarkRated() const {
    engine().settings().SetInt(PlayerRatedSaveKey, 1);
}
