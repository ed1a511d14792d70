/*
 * Drives the hero choosing screen: paging through the heroes, showing the state or price of the
 * one in focus, and opening or choosing it. Stored settings hold the open flags, watched videos,
 * level stars and current choice, and runes go through RuneWallet. The focus index
 * currentCharacterI ties together the animators, price list and captions, so their orders must
 * agree. Clicks change the stored state first and then repaint from it through
 * CurrentCharcter_OnChange. A video reward arrives later in ADS_CallBack, where ADSCallbackIsRune
 * tells whether it pays for runes or for a hero.
 */
#include "frontend/choose_manager.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "ads/ads.h"
#include "common/anal_helper.h"
#include "common/localizator.h"
#include "common/localized_text.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/preferences.h"
#include "platform/core/reference_check.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"
#include "platform/world/animator.h"
#include "state/rune_wallet.h"
#include "state/save_key.h"
#include "state/variables.h"

namespace {

using ChooseManagerHelper::PriceList;
using ChooseManagerHelper::PriceType;

constexpr float kOpenAlpha = 1.0f;
constexpr float kLockedAlpha = 0.3f;
// The heroes the star sum opens, tested in this order whatever their price kind.
constexpr int kThirdStarHero = 3;
constexpr int kFifthStarHero = 5;

std::string UpperText(std::string_view key) {
    return LocalizedText::UpperCase(Localizator::GetTextValue(key));
}

// The text with its first "{0}" replaced by `value`.
std::string Formatted(std::string text, int value) {
    constexpr std::string_view kPlaceholder = "{0}";
    // A text without the placeholder comes back unchanged.
    if (const auto at = text.find(kPlaceholder); at != std::string::npos) {
        text.replace(at, kPlaceholder.size(), std::to_string(value));
    }
    return text;
}

// Switches the whole object, unlike the price caption, where only the label component is enabled
// or disabled.
void SetShown(const platform::Component* component, bool shown) {
    if (component != nullptr) {
        component->gameObject().SetActive(shown);
    }
}

void SetText(const platform::ComponentRef<platform::Label>& label, std::string text) {
    if (platform::Label* target = label.Get()) {
        target->SetText(std::move(text));
    }
}

}  // namespace

void ChooseManagerRefs::Check(platform::ReferenceCheck& check) const {
    check.Require("LoadingWindow", LoadingWindow)
        .Require("RuneCountTxt", RuneCountTxt)
        .Require("_ScrollView", _ScrollView)
        .Require("Content", Content)
        .Require("CharacterName", CharacterName)
        .Require("BntImage", BntImage)
        .Require("BntText", BntText)
        .Require("BntADSText", BntADSText)
        .Require("BntRUNEText", BntRUNEText)
        .Require("DescriptionText", DescriptionText)
        .Require("PriceText", PriceText)
        .Require("CharactersImg", CharactersImg);
}

const platform::HandlerTable& ChooseManager::Handlers() const {
    using platform::Handler;
    static const platform::HandlerTable table(
        "ChooseManager",
        {Handler("OnDrag_Begin", &ChooseManager::OnDrag_Begin),
         Handler("OnDrag_End", &ChooseManager::OnDrag_End),
         Handler("OnClick_ScrollAddStep", &ChooseManager::OnClick_ScrollAddStep),
         Handler("OnClick_Left", &ChooseManager::OnClick_Left),
         Handler("OnClick_Right", &ChooseManager::OnClick_Right),
         Handler("OnClick_Character", &ChooseManager::OnClick_Character),
         Handler("OnClick_Back", &ChooseManager::OnClick_Back),
         Handler("ADS_CallBack_False", &ChooseManager::ADS_CallBack_False)},
        &OfferHandlers());
    return table;
}

void ChooseManager::Inspect(nlohmann::json& out) const {
    RuneOfferScreen::Inspect(out);
    out["ADSCallbackIsRune"] = ADSCallbackIsRune;
    out["currentCharacterI"] = currentCharacterI;
    out["currentCharacterI_last"] = currentCharacterI_last;
    out["currentCharacterI_openADS"] = currentCharacterI_openADS;
    out["adsOpenFixISActive"] = adsOpenFixISActive;
    out["scrollStep"] = scrollStep;
    out["dragBeginMousePosX"] = dragBeginMousePosX;
}

void ChooseManager::CheckReferences(platform::ReferenceCheck& check) const {
    // Names the owner first, because Check below adds its entries without naming one.
    check.In("ChooseManager");
    CheckOfferReferences(check);
    Check(check);
}

// ---- Lifecycle ----------------------------------------------------------------------------

void ChooseManager::Start() {
    StartOffer();
    // Hero 0 is opened on every visit, so the default choice of 0 used below is always an open
    // hero.
    Open(0);
    contentAnimators.clear();
    if (platform::Object* content = Content.Get()) {
        std::vector<platform::Animator*> animators;
        // The order in which the animators are found becomes the hero index used by AnimatorAt,
        // and their number sets how far paging can go.
        content->GetComponentsInChildren(animators, true);
        for (platform::Animator* animator : animators) {
            // All are held still, and then only the hero in focus gets its speed back.
            animator->SetSpeed(0.0f);
            contentAnimators.emplace_back(animator);
        }
    }
    if (platform::Animator* focused = AnimatorAt(currentCharacterI)) {
        focused->SetSpeed(1.0f);
    }
    ShowRuneTotal();
    const int starSum = StarSum();
    // The star heroes are opened before the first repaint, so one just earned already shows as
    // open.
    OpenByStars(Variables::CharactersMax - 1, starSum);
    OpenByStars(kThirdStarHero, starSum);
    OpenByStars(kFifthStarHero, starSum);
    // Must be read before the repaint, which compares the focus with it to tell a chosen hero from
    // one that is merely open.
    Variables::CurrentCharacter =
        engine().settings().GetInt(Variables::CurrentCharacter_SaveKey, 0);
    CurrentCharcter_OnChange();
}

// ---- View ---------------------------------------------------------------------------------

void ChooseManager::ChangeCharacterAlpha() {
    for (std::size_t j = 0; j < CharactersImg.size(); ++j) {
        if (platform::Image* image = CharactersImg[j].Get()) {
            // Image j stands for hero j. Only the opacity changes, so the picture keeps its tint.
            const bool open = IsOpen(static_cast<int>(j));
            image->SetColor(image->color().WithAlpha(open ? kOpenAlpha : kLockedAlpha));
        }
    }
}

// Blanks everything that depends on the price kind first, then fills in what the hero in focus
// needs, so nothing of the previous hero's price stays on screen. An open hero ends early with its
// button caption; a locked one goes on to its price.
void ChooseManager::CurrentCharcter_OnChange() {
    const int i = currentCharacterI;
    ChangeCharacterAlpha();
    SetText(CharacterName, UpperText("vellor_" + std::to_string(i)));
    SetShown(BntADSText.Get(), false);
    SetShown(BntRUNEText.Get(), false);
    SetText(DescriptionText, "");
    platform::Image* button = BntImage.Get();
    platform::Label* priceCaption = PriceText.Get();
    if (priceCaption != nullptr) {
        priceCaption->SetEnabled(false);
    }
    if (IsOpen(i)) {
        const bool chosen = i == Variables::CurrentCharacter;
        SetText(BntText, UpperText(chosen ? "CHOOSEN" : "CHOOSE"));
        if (button != nullptr) {
            button->SetSprite(chosen ? BtnOn : BtnOff);
        }
        return;
    }
    SetText(BntText, "");
    if (i >= 0 && i < static_cast<int>(_PriceList.size())) {
        ShowLockedPrice(_PriceList[static_cast<std::size_t>(i)]);
    }
}

// Shows only the parts its price kind uses and relies on CurrentCharcter_OnChange having hidden
// the others.
void ChooseManager::ShowLockedPrice(const PriceList& price) {
    platform::Image* button = BntImage.Get();
    platform::Label* priceCaption = PriceText.Get();
    const auto setButton = [button](const platform::Sprite& sprite) {
        if (button != nullptr) {
            button->SetSprite(sprite);
        }
    };
    switch (price.priceType) {
        case PriceType::Rune:
            SetText(BntRUNEText, std::to_string(price.count));
            SetShown(BntRUNEText.Get(), true);
            if (priceCaption != nullptr) {
                priceCaption->SetEnabled(true);
            }
            // A total equal to the price is enough: at a price of 50, 49 runes show the off
            // picture and 50 the on picture. This is display only; the click itself depends on
            // RuneWallet::Spend.
            setButton(RuneTotal() < price.count ? BtnOff : BtnOn);
            break;
        case PriceType::ADS: {
            const int watched =
                engine().settings().GetInt(SaveKey::CharacterVideoShowed(currentCharacterI), 0);
            // Shows the videos still to watch: a price of 3 with 1 watched reads "2".
            SetText(BntADSText, std::to_string(price.count - watched));
            SetShown(BntADSText.Get(), true);
            setButton(BtnOn);
            if (priceCaption != nullptr) {
                priceCaption->SetEnabled(true);
            }
            break;
        }
        // Special and star heroes cannot be bought with a click; OnClick_Character has no branch
        // for them.
        case PriceType::Special:
            SetText(BntText, UpperText("Unavailable"));
            setButton(BtnOff);
            SetText(DescriptionText, UpperText("DestroyBoss"));
            break;
        case PriceType::Stars:
            SetText(BntText, UpperText("Unavailable"));
            setButton(BtnOff);
            // Upper-cased before the count goes in: "{0}" survives it.
            SetText(DescriptionText, Formatted(UpperText("36stars"), price.count));
            break;
    }
}

void ChooseManager::ShowRuneTotal() {
    ShowRuneTotal(RuneTotal());
}

void ChooseManager::ShowRuneTotal(int total) {
    SetText(RuneCountTxt, std::to_string(total));
}

// ---- Paging -------------------------------------------------------------------------------

void ChooseManager::OnClick_ScrollAddStep(bool next) {
    platform::ScrollView* view = _ScrollView.Get();
    const int n = static_cast<int>(contentAnimators.size());
    const float p = view != nullptr ? view->horizontalNormalizedPosition() : 0.0f;
    // Unclamped on purpose: the position moves by a step even at either end, then comes back.
    float position = next ? p + scrollStep : p - scrollStep;
    currentCharacterI_last = currentCharacterI;
    // The inner max keeps the bounds valid when no animators were found, as clamp needs its upper
    // bound not to be below the lower. With five heroes, a step right from index 4 gives 5 and is
    // held at 4.
    currentCharacterI = std::clamp(currentCharacterI + (next ? 1 : -1), 0, std::max(n - 1, 0));
    if (next) {
        // Every hero to the left has been in focus before and still animates.
        if (platform::Animator* focused = AnimatorAt(currentCharacterI)) {
            focused->SetSpeed(1.0f);
        }
    }
    // At either end the index stays put, and the same animator would be both the focused and the
    // previous one: the second block would undo the first and leave it reversed.
    if (currentCharacterI != currentCharacterI_last) {
        if (platform::Animator* focused = AnimatorAt(currentCharacterI)) {
            focused->SetBool("ToDefault", true);
            focused->SetBool("ToReverse", false);
        }
        if (platform::Animator* previous = AnimatorAt(currentCharacterI_last)) {
            previous->SetBool("ToDefault", false);
            previous->SetBool("ToReverse", true);
        }
    }
    // The view position and the hero index move separately, so scrollStep has to match the
    // distance between two heroes for the picture to agree with the focus.
    position = std::clamp(position, scrollPos_Min, scrollPos_Max);
    if (view != nullptr) {
        view->SetHorizontalNormalizedPosition(position);
    }
    PlayClick();
    CurrentCharcter_OnChange();
}

void ChooseManager::OnDrag_Begin() {
    dragBeginMousePosX = PointerX();
}

void ChooseManager::OnDrag_End() {
    // Dragging left brings the next hero: from x 600 to 400 steps forward, from 400 to 600 steps
    // back. An unchanged x also steps back.
    OnClick_ScrollAddStep(PointerX() < dragBeginMousePosX);
}

void ChooseManager::OnClick_Left() {
    OnClick_ScrollAddStep(false);
    ++ADS::countADS;
    PlayClick();
}

void ChooseManager::OnClick_Right() {
    OnClick_ScrollAddStep(true);
    ++ADS::countADS;
    PlayClick();
}

void ChooseManager::OnClick_Back() {
    // The cover goes up first, because the call after it shows an advert and leads to another
    // scene.
    if (platform::Object* cover = LoadingWindow.Get()) {
        cover->SetActive(true);
    }
    if (ADS* ads = engine().FindObjectOfType<ADS>()) {
        ads->ShowInterstitialAndLoadScene(Variables::BackScreenName);
    }
    ++ADS::countADS;
    PlayClick();
}

// ---- Unlocking and choosing -----------------------------------------------------------------

void ChooseManager::OnClick_Character() {
    // An open hero is chosen and stored. A locked one is paid for in runes or starts a video,
    // depending on its price kind. The click is counted and the screen repainted in every case.
    const int i = currentCharacterI;
    platform::Preferences& settings = engine().settings();
    if (IsOpen(i)) {
        // Set before the repaint so that the button already shows this hero as chosen.
        Variables::CurrentCharacter = i;
        CurrentCharcter_OnChange();
        settings.SetInt(Variables::CurrentCharacter_SaveKey, i);
    } else if (i >= 0 && i < static_cast<int>(_PriceList.size())) {
        const PriceList& price = _PriceList[static_cast<std::size_t>(i)];
        if (price.priceType == PriceType::Rune) {
            if (RuneWallet::Spend(settings, price.count)) {
                // Paying only opens the hero; choosing it takes another click, which then goes
                // through the open branch.
                Open(i);
            }
        } else if (price.priceType == PriceType::ADS && !adsOpenFixISActive) {
            // Reached only while no hero video is pending, so repeated clicks do not ask for a
            // second one.
            RequestCharacterVideo();
        }
    }
    ++ADS::countADS;
    PlayClick();
    CurrentCharcter_OnChange();
    ShowRuneTotal();
}

void ChooseManager::RequestCharacterVideo() {
    adsOpenFixISActive = true;
    // The hero is remembered because the player may page on before the reward arrives; the video
    // must count for the one it was asked for.
    currentCharacterI_openADS = currentCharacterI;
    if (ADS* ads = engine().FindObjectOfType<ADS>()) {
        ads->ShowVideoAds();
    }
    // The reward comes after the video, so it counts for the hero.
    ADSCallbackIsRune = false;
}

void ChooseManager::BeforeVideoRequest() {
    // Marks the coming reward as runes, the counterpart of the false that RequestCharacterVideo
    // sets for a hero.
    ADSCallbackIsRune = true;
}

void ChooseManager::ADS_CallBack() {
    if (ADSCallbackIsRune) {
        CreditOfferedRunes();
    } else {
        PayCharacterVideo();
        // A hero's video also puts the rune offer back to its default amount and shows that at
        // once.
        ADS_AddSoulStep = 0;
        soulCount = soulCount_default;
        SetText(SoulCount, std::to_string(soulCount));
    }
    // Needed in both cases, since either reward can change what the hero in focus shows: more
    // runes may now cover its price, or its video count went down.
    CurrentCharcter_OnChange();
}

// Adds one watched video to the remembered hero and opens it once the count reaches its price.
// With a price of 3, a stored 1 becomes 2 and the hero stays locked; a stored 2 becomes 3 and
// opens it. The count is stored before the test, so videos add up over several visits.
void ChooseManager::PayCharacterVideo() {
    const int k = currentCharacterI_openADS;
    platform::Preferences& settings = engine().settings();
    const std::string key = SaveKey::CharacterVideoShowed(k);
    const int watched = settings.GetInt(key, 0) + 1;
    settings.SetInt(key, watched);
    if (k >= 0 && k < static_cast<int>(_PriceList.size()) &&
        watched >= _PriceList[static_cast<std::size_t>(k)].count) {
        Open(k);
    }
    AnalHelper::SendAdsEvent(AnalHelper::AdsType::REWARDED_UNITY, "CHARACTER", false);
    // Lets the next hero video be asked for; until then clicks on a video-priced hero are ignored.
    adsOpenFixISActive = false;
}

// Ends the pending request without counting a video, so the player can ask again.
void ChooseManager::ADS_CallBack_False() {
    adsOpenFixISActive = false;
}

// ---- Stored state -------------------------------------------------------------------------

bool ChooseManager::IsOpen(int character) const {
    // A hero never stored reads as 0 and is locked; only the exact value 1 means open.
    return engine().settings().GetInt(SaveKey::CharacterIsOpen(character), 0) == 1;
}

void ChooseManager::Open(int character) {
    engine().settings().SetInt(SaveKey::CharacterIsOpen(character), 1);
}

int ChooseManager::RuneTotal() const {
    return RuneWallet::Total(engine().settings());
}

int ChooseManager::StarSum() const {
    int sum = 0;
    for (int level = 0; level < Variables::LevelsMax; ++level) {
        // Levels without a stored result add nothing.
        sum += engine().settings().GetInt(SaveKey::LevelStars(level), 0);
    }
    return sum;
}

// Opens and never locks: a hero opened before stays open whatever the sum is. Reaching the price
// exactly is enough, and an index outside the price list, such as CharactersMax - 1 with a shorter
// list, is passed over.
void ChooseManager::OpenByStars(int character, int starSum) {
    if (character >= 0 && character < static_cast<int>(_PriceList.size()) &&
        starSum >= _PriceList[static_cast<std::size_t>(character)].count) {
        Open(character);
    }
}

// Gives nullptr both for an index out of range and for an animator that is gone, so callers test
// the result. With no animators the focus stays at 0 and this check catches it.
platform::Animator* ChooseManager::AnimatorAt(int index) const {
    if (index < 0 || index >= static_cast<int>(contentAnimators.size())) {
        return nullptr;
    }
    return contentAnimators[static_cast<std::size_t>(index)].Get();
}

// Only compared between the start and end of a drag, so its unit and origin do not matter as long
// as x grows to the right.
float ChooseManager::PointerX() const {
    return engine().Module<platform::EventSystem>().pointerScreenPosition().x;
}
