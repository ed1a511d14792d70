#pragma once
// The level map's controller: marks the levels won and the one to play next, opens the endless
// mode once every star is won, and leaves for a level, character selection or the start screen
// through the ad manager. The rune-for-ad window comes with its base.

#include <string>
#include <vector>

#include "frontend/rune_offer_screen.h"
#include "platform/core/component_ref.h"
#include "platform/core/object_ref.h"
#include "platform/world/sprite.h"

namespace platform {
class Label;
class ReferenceCheck;
}  // namespace platform

struct LevelsManagerRefs {
    platform::ObjectRef LoadingWindow;
    platform::ComponentRef<platform::Label> RuneCountTxt;
    // One star group per level button, in level order; each lies under its button.
    std::vector<platform::ObjectRef> _LevelStars;
    platform::ObjectRef InfinityLvlButton;

    void Check(platform::ReferenceCheck& check) const;
};

class LevelsManager : public RuneOfferScreen, public LevelsManagerRefs {
public:
    platform::Sprite starOn;
    platform::Sprite LevelDoneSprt;
    platform::Sprite LevelCurrentSprt;
    platform::Sprite bossLevelCurrentSprt;

    void OnClick_Back();
    void OnClick_ChooseCharacters();
    // A locked level (its predecessor has no star) does nothing at all.
    void OnClick_LoadLevel(int i);
    void OnClick_Infinity();
    void ADS_CallBack() override;

    // The boss levels, which show their own picture as the next level.
    static bool IsBossLevel(int level);

    const platform::HandlerTable& Handlers() const override;

protected:
    void Start() override;
    void ShowRuneTotal(int total) override;
    void CheckReferences(platform::ReferenceCheck& check) const override;

private:
    int StarsOf(int level);
    bool IsPlayable(int level);
    void MarkLevel(int level);
    int TotalStars();
    void ChangeScreen(const std::string& screenName);
    // Counts the press before the change, as the interstitial's pacing expects of a level.
    void StartGame(int level, bool infinity);
};
