#pragma once
// The character screen's controller: pages through the heroes by buttons or a drag, shows the
// focused hero's price or choice, unlocks heroes by runes, watched videos or the star sum, and
// carries the rune-for-ad offer window.

#include <vector>

#include "frontend/choose_manager_helper.h"
#include "frontend/rune_offer_screen.h"
#include "platform/world/sprite.h"

namespace platform {
class Animator;
class Image;
class Label;
class ScrollView;
}  // namespace platform

struct ChooseManagerRefs {
    platform::ObjectRef LoadingWindow;
    platform::ComponentRef<platform::Label> RuneCountTxt;
    platform::ComponentRef<platform::ScrollView> _ScrollView;
    platform::ObjectRef Content;
    platform::ComponentRef<platform::Label> CharacterName;
    platform::ComponentRef<platform::Image> BntImage;
    platform::ComponentRef<platform::Label> BntText;
    platform::ComponentRef<platform::Label> BntADSText;
    platform::ComponentRef<platform::Label> BntRUNEText;
    platform::ComponentRef<platform::Label> DescriptionText;
    platform::ComponentRef<platform::Label> PriceText;
    std::vector<platform::ComponentRef<platform::Image>> CharactersImg;

    void Check(platform::ReferenceCheck& check) const;
};

class ChooseManager : public RuneOfferScreen, public ChooseManagerRefs {
public:
    // True while the pending video's reward belongs to the offer window, false while it
    // belongs to a hero.
    bool ADSCallbackIsRune = false;

    float scrollStep = 0.2f;
    float scrollPos_Max = 1.0f;
    float scrollPos_Min = 0.0f;
    int currentCharacterI = 0;
    int currentCharacterI_last = 0;
    int currentCharacterI_openADS = 0;
    float dragBeginMousePosX = 0.0f;

    platform::Sprite BtnOn;
    platform::Sprite BtnOff;
    // One per hero, by index.
    std::vector<ChooseManagerHelper::PriceList> _PriceList;
    // True while a hero's video is pending; blocks a second request.
    bool adsOpenFixISActive = false;

    void OnDrag_Begin();
    void OnDrag_End();
    void OnClick_ScrollAddStep(bool next);
    void OnClick_Left();
    void OnClick_Right();
    void OnClick_Character();
    void OnClick_Back();

    void ADS_CallBack() override;
    void ADS_CallBack_False() override;

    void Inspect(nlohmann::json& out) const override;
    const platform::HandlerTable& Handlers() const override;

protected:
    void Start() override;
    void CheckReferences(platform::ReferenceCheck& check) const override;
    void BeforeVideoRequest() override;
    void ShowRuneTotal(int total) override;

private:
    void ChangeCharacterAlpha();
    void CurrentCharcter_OnChange();

    bool IsOpen(int character) const;
    void Open(int character);
    int RuneTotal() const;
    int StarSum() const;
    void OpenByStars(int character, int starSum);
    void ShowRuneTotal();
    void ShowLockedPrice(const ChooseManagerHelper::PriceList& price);
    void PayCharacterVideo();
    void RequestCharacterVideo();
    platform::Animator* AnimatorAt(int index) const;
    // The pointer's x in screen pixels.
    float PointerX() const;

    std::vector<platform::ComponentRef<platform::Animator>> contentAnimators;
};
