#include "scenes/start_screen.h"

#include <string>

#include "ads/ads.h"
#include "ads/pomvex_link.h"
#include "ads/pomvex_link_button.h"
#include "frontend/start_screen_manager.h"
#include "platform/core/engine.h"
#include "platform/core/preferences.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/world/transform.h"
#include "play/sound_slider.h"
#include "privacy/privacy_localized_text.h"
#include "scenes/caption_fit.h"
#include "scenes/focus_orders.h"
#include "scenes/hero_templates.h"
#include "scenes/menu_widgets.h"
#include "scenes/privacy_windows.h"
#include "scenes/rate_template.h"
#include "scenes/template_parts.h"
#include "state/variables.h"

namespace {

using menu_widgets::kBottomCentre;
using menu_widgets::kBottomLeft;
using menu_widgets::kBottomRight;
using menu_widgets::kCentre;
using menu_widgets::kInk;
using menu_widgets::kPaper;
using menu_widgets::kTopCentre;
using menu_widgets::kTopRight;
using menu_widgets::Spot;
using platform::Color;
using platform::Engine;
using platform::Object;
using platform::RectTransform;
using platform::Vector2;
using template_parts::AddButton;
using template_parts::AddImage;
using template_parts::AddLabel;
using template_parts::Place;

// The menu column stands right of the hero with the sound row under it, on the ground; the
// corners hold the offer and the promoted game. Everything fits the 935 units of height a
// 21:9 window leaves.
constexpr float kColumnX = 300.0f;
constexpr float kColumnStep = 125.0f;
constexpr Vector2 kPlayButton{520.0f, 140.0f};
constexpr Vector2 kColumnButton{520.0f, 112.0f};
constexpr Vector2 kCornerButton{140.0f, 140.0f};
constexpr float kSoundRowY = 80.0f;
constexpr Vector2 kSwitchSize{120.0f, 120.0f};
constexpr Vector2 kSliderSize{330.0f, 40.0f};
constexpr float kHandleSize = 76.0f;

// The hero stands on the field's ground line, left of the column, larger than in play.
constexpr Vector2 kHeroPoint{-3.9f, -3.82f};
constexpr float kHeroScale = 1.8f;

const platform::Sprite kSoundOn{"start/sound_on.svg", {100.0f, 100.0f}};
const platform::Sprite kSoundOff{"start/sound_off.svg", {100.0f, 100.0f}};

void AddTitle(Object& canvas) {
    platform::Label& title =
        AddLabel(canvas, "Title", "GREYHIDE", 150.0f, kPaper, {}, {1000.0f, 180.0f});
    title.SetBold(true);
    Place(title.gameObject(), kTopCentre, {0.0f, -140.0f}, {1000.0f, 180.0f});
    AddImage(canvas, "TitleRule", "start/title_rule.svg", Color::White(), {}, {600.0f, 24.0f})
        .SetRaycastTarget(false);
    Place(*canvas.FindChild("TitleRule"), kTopCentre, {0.0f, -240.0f}, {600.0f, 24.0f});
}

// The hero chosen last time, as the play screen will show it.
void AddChosenHero(Engine& engine) {
    const int chosen = engine.settings().GetInt(Variables::CurrentCharacter_SaveKey, 0);
    const platform::Template* hero =
        engine.templates().Load(HeroTemplatePath("vellor_" + std::to_string(chosen)));
    if (hero == nullptr) {
        return;
    }
    platform::Transform& transform = platform::Transform::Of(engine.Instantiate(*hero));
    transform.SetLocalPosition(kHeroPoint);
    transform.SetLocalScale({kHeroScale, kHeroScale});
}

void AddMenuColumn(Object& canvas, StartScreenManager& manager) {
    using menu_widgets::AddMenuButton;
    using menu_widgets::ButtonLook;
    AddMenuButton(canvas, "Play", "play", {kCentre, {kColumnX, kColumnStep + 5.0f}}, manager,
                  "OnClick_Play", ButtonLook::Accent, kPlayButton);
    platform::Button& heroes =
        AddMenuButton(canvas, "ChooseCharacters", "CHOOSE", {kCentre, {kColumnX, 0.0f}}, manager,
                      "OnClick_ChooseCharacters", ButtonLook::Plain, kColumnButton);
    // A hero's head says what there is to choose.
    AddImage(heroes.gameObject(), "Icon", "heroes/vellor_0/head.svg", Color::White(),
             {-190.0f, 0.0f}, {96.0f, 78.0f})
        .SetRaycastTarget(false);
    AddMenuButton(canvas, "Rate", "rate", {kCentre, {kColumnX, -kColumnStep}}, manager,
                  "OnClick_Rate", ButtonLook::Plain, kColumnButton);
    platform::Button& moreGames =
        AddMenuButton(canvas, "MoreGames", "more", {kCentre, {kColumnX, -2.0f * kColumnStep}},
                      manager, "OnClick_MoreGames", ButtonLook::Plain, kColumnButton);
    // The link puts the cross-promotion icon on the screen. Its own address stays empty: the
    // manager opens the maker's page, once per press.
    moreGames.gameObject().AddComponent<PomvexLink>();
}

void AddSoundControls(Object& canvas, StartScreenManager& manager) {
    platform::Button& button = menu_widgets::AddIconButton(
        canvas, "SwitchSound", "start/round.svg", {kBottomCentre, {kColumnX - 195.0f, kSoundRowY}},
        manager, "OnClick_SwitchSound", kSwitchSize);
    platform::Image& picture =
        AddImage(button.gameObject(), "SoundImg", kSoundOn.art, Color::White(), {}, {84.0f, 84.0f});
    picture.SetRaycastTarget(false);
    manager.SoundImg = picture;
    manager.onSound = kSoundOn;
    manager.offSound = kSoundOff;

    Object& bar = canvas.CreateChild("SoundSlider");
    Place(bar, kBottomCentre, {kColumnX + 75.0f, kSoundRowY}, kSliderSize);
    bar.AddComponent<platform::Image>(platform::Sprite{"ui/progress_track.svg", kSliderSize});
    RectTransform& fill = template_parts::AddSlidePart(bar, "FillArea", "Fill", {-12.0f, -12.0f});
    fill.gameObject()
        .AddComponent<platform::Image>(platform::Sprite{"ui/progress_fill.svg", kSliderSize})
        .SetRaycastTarget(false);
    RectTransform& handle =
        template_parts::AddSlidePart(bar, "HandleSlideArea", "Handle", {-kHandleSize, 0.0f});
    // The area is the track's height; the handle stands out above and below it.
    handle.SetSizeDelta({kHandleSize, kHandleSize - kSliderSize.y});
    handle.gameObject().AddComponent<platform::Image>(
        platform::Sprite{"game/scrollbar_handle.svg", {kHandleSize, kHandleSize}});
    auto& slider = bar.AddComponent<platform::Slider>();
    slider.SetFillRect(&fill);
    slider.SetHandleRect(&handle);
    slider.SetValueWithoutNotify(1.0f);
    slider.onValueChanged().AddBinding(manager, "OnSlider_SwitchSound");
    bar.AddComponent<SoundSlider>().Slide = &slider;
    manager.SoundSlider = slider;
}

// The promoted game's button in the corner, its name beside it, and the window it opens with
// the link to that game.
void AddPromotedGame(Object& canvas) {
    // The button's own picture becomes the promoted game's once the answer is in.
    platform::Button& open =
        AddButton(canvas, "OpenLinkWindow", "pomvex/link_button.svg", {}, kCornerButton);
    Place(open.gameObject(), kBottomRight, {-110.0f, 110.0f}, kCornerButton);
    Object& ad = open.gameObject().CreateChild("AD");
    Place(ad, kCentre, {}, kCornerButton);
    platform::Label& name =
        AddLabel(ad, "Name", "", 38.0f, kPaper, {-110.0f, 115.0f}, {360.0f, 70.0f});
    name.SetAlignment(platform::TextAnchor::MiddleRight);
    ad.SetActive(false);

    // After the button, so that the open window covers it.
    Object& window = canvas.CreateChild("LinkWindow");
    template_parts::Stretch(window);
    window.AddComponent<platform::Image>().SetColor({0.0f, 0.0f, 0.0f, 0.55f});
    Object& panel = AddImage(window, "Panel", "ui/window.svg", Color::White(), {}, {900.0f, 700.0f})
                        .gameObject();
    platform::Image& windowImage = AddImage(panel, "LinkWindowImage", "pomvex/placeholder.svg",
                                            Color::White(), {0.0f, 60.0f}, {400.0f, 400.0f});
    platform::Button& go =
        AddButton(panel, "PomvexLink", "ui/button_accent.svg", {0.0f, -250.0f}, {420.0f, 120.0f});
    menu_widgets::AddText(go.gameObject(), "Text", "play", 46.0f, Color::White(), {},
                          {360.0f, 108.0f});
    platform::Button& close =
        AddButton(panel, "CloseLinkWindow", "menu/close.svg", {380.0f, 280.0f}, {110.0f, 110.0f});
    window.SetActive(false);

    auto& link = open.gameObject().AddComponent<PomvexLinkButton>();
    link.LinkWindow = &window;
    link.LinkWindowImage = &windowImage;
    link.Name = &name;
    link.AD = &ad;
    open.onClick().AddBinding(link, "OnClick_OpenLinkWindow");
    close.onClick().AddBinding(link, "OnClick_CloseLinkWindow");
    go.onClick().AddBinding(link, "OnClick_PomvexLink");
}

// Bottom left, under the hero: reopens the policy, with the way to withdraw consent.
void AddPrivacyPolicyButton(Object& canvas, Object& policyLookWindow) {
    // Wide enough for the longest word of the translations; two lines are drawn smaller.
    constexpr Vector2 size{540.0f, 100.0f};
    platform::Button& button = AddButton(canvas, "PrivacyPolicyButton", "ui/button.svg", {}, size);
    Place(button.gameObject(), kBottomLeft, {310.0f, 70.0f}, size);
    AddImage(button.gameObject(), "Icon", "privacy/shield.svg", Color::White(), {-215.0f, 0.0f},
             {42.0f, 48.0f})
        .SetRaycastTarget(false);
    platform::Label& text = AddLabel(button.gameObject(), "Text", "Privacy Policy", 30.0f,
                                     Color::White(), {30.0f, menu_widgets::CaptionOffset(size).y},
                                     menu_widgets::CaptionBox(size, 130.0f));
    text.gameObject().AddComponent<PrivacyLocalizedText>().key = "PrivacyPolicy.PolicyButton";
    text.gameObject().AddComponent<CaptionFit>();
    privacy_windows::OpensPolicyView(button, policyLookWindow, true);
}

}  // namespace

void BuildStartScreen(Engine& engine) {
    // The first screen brings the ad manager that lives for the whole run; a later copy of it
    // removes itself.
    AddAdManager(engine);
    Object& canvas = menu_widgets::BeginMenuScreen(engine);
    AddChosenHero(engine);
    auto& manager = menu_widgets::AddController<StartScreenManager>(canvas, "StartScreenManager");
    manager.Android = AndroidProjectConfig::Load(engine.assets());
    manager.RateWindow = engine.templates().Load(kRateTemplatePath);

    AddTitle(canvas);
    AddMenuColumn(canvas, manager);
    AddSoundControls(canvas, manager);
    AddPromotedGame(canvas);
    // The privacy windows stand on a canvas of their own, over everything the screen shows.
    AddPrivacyPolicyButton(canvas, privacy_windows::AddPrivacyWindows(engine));
    menu_widgets::AddOfferWindow(canvas, manager, {kTopRight, {-120.0f, -120.0f}});
    manager.LoadingWindow = menu_widgets::AddLoadingWindow(canvas);
    AddScreenFocusOrders(engine, "StartScreen");
}
