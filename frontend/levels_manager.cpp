/*
 * Draws the level map from the star counts kept in the settings and sends the player on to other
 * screens. Start reads those counts through StarsOf, marks each star group with MarkLevel and
 * shows the endless-mode button once the sum is full. A level is playable when the one before it
 * has at least one star, and the same test picks the highlighted button and guards the level
 * press. Leaving puts up the loading cover and goes through the ad manager's interstitial call; a
 * level start also leaves its index and mode in Variables. Finished videos pay the rune offer
 * inherited from the base.
 */
#include "frontend/levels_manager.h"

#include <cstddef>
#include <vector>

#include "ads/ads.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/preferences.h"
#include "platform/core/reference_check.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/world/particle_effect.h"
#include "state/rune_wallet.h"
#include "state/save_key.h"
#include "state/variables.h"

namespace {

void Show(const platform::ObjectRef& object) {
    if (platform::Object* target = object.Get()) {
        target->SetActive(true);
    }
}

// The picture a button shows: its target graphic when that is an image.
void SetButtonPicture(platform::Button& button, const platform::Sprite& sprite) {
    if (platform::Graphic* graphic = button.targetGraphic()) {
        graphic->SetSprite(sprite);
    }
}

}  // namespace

void LevelsManagerRefs::Check(platform::ReferenceCheck& check) const {
    check.In("LevelsManager")
        .Require("LoadingWindow", LoadingWindow)
        .Require("RuneCountTxt", RuneCountTxt)
        .Require("_LevelStars", _LevelStars)
        .Require("InfinityLvlButton", InfinityLvlButton);
}

void LevelsManager::CheckReferences(platform::ReferenceCheck& check) const {
    Check(check);  // names the class for the offer's fields too
    CheckOfferReferences(check);
}

// Levels count from 0, so these are the fourth, eighth and twelfth buttons.
bool LevelsManager::IsBossLevel(int level) {
    return level == 3 || level == 7 || level == 11;
}

// A level with nothing stored reads as 0 stars, which the rest of the class takes as not yet won.
int LevelsManager::StarsOf(int level) {
    return engine().settings().GetInt(SaveKey::LevelStars(level), 0);
}

// Level 0 must be tested first: it is open from the start, and the test keeps StarsOf from being
// asked for level -1.
bool LevelsManager::IsPlayable(int level) {
    return level == 0 || StarsOf(level - 1) != 0;
}

int LevelsManager::TotalStars() {
    int total = 0;
    for (int level = 0; level < Variables::LevelsMax; ++level) {
        total += StarsOf(level);
    }
    return total;
}

// ---- Lifecycle ----------------------------------------------------------------------------

void LevelsManager::Start() {
    StartOffer();
    ShowRuneTotal(RuneWallet::Total(engine().settings()));
    for (std::size_t level = 0; level < _LevelStars.size(); ++level) {
        MarkLevel(static_cast<int>(level));
    }
    // Three stars per level is the full score, so a single level left at two stars keeps the
    // button from being shown here.
    if (TotalStars() >= Variables::LevelsMax * 3) {
        Show(InfinityLvlButton);
    }
    // The time scale belongs to the engine's clock, not to this screen, so it is put back to
    // normal speed whatever it was before.
    engine().clock().SetTimeScale(1.0f);
}

// Gives a level one of three looks. With stars 2, 1, 0, 0, levels 0 and 1 get the done picture,
// level 2 gets the current picture because level 1 has a star, and level 3 keeps the picture it
// was authored with.
void LevelsManager::MarkLevel(int level) {
    platform::Object* group = _LevelStars[static_cast<std::size_t>(level)].Get();
    if (group == nullptr) {
        return;
    }
    const int stars = StarsOf(level);
    std::vector<platform::Image*> pictures;
    group->GetComponentsInChildren<platform::Image>(pictures, true);
    // Stops at the shorter of the two counts, so a stored value above the number of pictures
    // cannot run past the end. Two stars light pictures 0 and 1.
    for (std::size_t i = 0; i < pictures.size() && static_cast<int>(i) < stars; ++i) {
        pictures[i]->SetSprite(starOn);
    }
    platform::Button* button = group->GetComponentInParent<platform::Button>();
    if (stars != 0) {
        if (button != nullptr) {
            SetButtonPicture(*button, LevelDoneSprt);
            if (auto* effect =
                    button->gameObject().GetComponentInChildren<platform::ParticleEffect>(true)) {
                effect->Play();
            }
        }
    } else {
        // Only the star group is hidden; the button lies above it and stays visible.
        group->SetActive(false);
    }
    if (stars == 0 && IsPlayable(level) && button != nullptr) {
        SetButtonPicture(*button, IsBossLevel(level) ? bossLevelCurrentSprt : LevelCurrentSprt);
    }
}

void LevelsManager::ShowRuneTotal(int total) {
    if (platform::Label* label = RuneCountTxt.Get()) {
        label->SetText(std::to_string(total));
    }
}

// ---- Buttons ------------------------------------------------------------------------------

void LevelsManager::ChangeScreen(const std::string& screenName) {
    if (ADS* ads = engine().FindObjectOfType<ADS>()) {
        ads->ShowInterstitialAndLoadScene(screenName);
    }
}

// Both Variables are written before the change is asked for, so they are in place whenever the
// next screen loads.
void LevelsManager::StartGame(int level, bool infinity) {
    Show(LoadingWindow);
    Variables::CurrentLevel = level;
    Variables::InfinityLvl = infinity;
    ++ADS::countADS;
    PlayClick();
    ChangeScreen("Game");
}

void LevelsManager::OnClick_LoadLevel(int i) {
    if (IsPlayable(i)) {
        StartGame(i, false);
    }
}

void LevelsManager::OnClick_Infinity() {
    // The endless mode runs on the last level, whose index is one below the count.
    StartGame(Variables::LevelsMax - 1, true);
}

// Back and characters count the press after the change is asked for, the levels before it:
// the interstitial's pacing depends on that order.
void LevelsManager::OnClick_Back() {
    Show(LoadingWindow);
    ChangeScreen("StartScreen");
    ++ADS::countADS;
    PlayClick();
}

void LevelsManager::OnClick_ChooseCharacters() {
    Show(LoadingWindow);
    ChangeScreen("Choose");
    Variables::BackScreenName = "Levels";
    ++ADS::countADS;
    PlayClick();
}

// The only video asked for from this screen is the offer's, so a finished one can be credited
// without checking what it was for.
void LevelsManager::ADS_CallBack() {
    CreditOfferedRunes();
}

const platform::HandlerTable& LevelsManager::Handlers() const {
    using platform::Handler;
    static const platform::HandlerTable table(
        "LevelsManager",
        {Handler("OnClick_Back", &LevelsManager::OnClick_Back),
         Handler("OnClick_ChooseCharacters", &LevelsManager::OnClick_ChooseCharacters),
         Handler("OnClick_LoadLevel", &LevelsManager::OnClick_LoadLevel),
         Handler("OnClick_Infinity", &LevelsManager::OnClick_Infinity)},
        &OfferHandlers());
    return table;
}
