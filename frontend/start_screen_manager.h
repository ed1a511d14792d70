#pragma once
// The start screen's controller: the sound switch and its slider over the master volume, the
// chosen hero restored, the way to the level map and the hero selection, the rating prompt,
// the maker's page, the rune-for-ad offer, and the back key that quits the game from here.

#include "ads/android_project_config.h"
#include "frontend/rune_offer_screen.h"
#include "platform/world/sprite.h"

namespace platform {
class Image;
class Slider;
struct Template;
}  // namespace platform

class StartScreenManager : public RuneOfferScreen {
public:
    // Authored.
    AndroidProjectConfig Android;
    const platform::Template* RateWindow = nullptr;
    platform::ObjectRef LoadingWindow;
    platform::ComponentRef<platform::Slider> SoundSlider;
    platform::ComponentRef<platform::Image> SoundImg;
    platform::Sprite onSound;
    platform::Sprite offSound;

    void OnClick_Play();
    void OnClick_Rate();
    void OnClick_MoreGames();
    void OnClick_ChooseCharacters();
    void OnClick_SwitchSound();
    void OnSlider_SwitchSound();
    // The start screen pays runes only; it shows no rune total.
    void ADS_CallBack() override;

    const platform::HandlerTable& Handlers() const override;
    void CheckReferences(platform::ReferenceCheck& check) const override;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void LoadSoundSettings();
    // Master volume, stored switch and picture together, so they never disagree.
    void SetSound(bool on);
    void ShowLoading();
    void ChangeScreen(const char* screenName);
};
