#include "scenes/privacy_windows.h"

#include <string>

#include "ads/android_project_config.h"
#include "ads/ios_project_config.h"
#include "frontend/text_component_resize.h"
#include "platform/core/engine.h"
#include "platform/core/object_ref.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/toggle.h"
#include "privacy/personolized_ads_check.h"
#include "privacy/privacy_localizator.h"
#include "privacy/privacy_localized_text.h"
#include "privacy/privacy_policy_apply_window.h"
#include "privacy/privacy_policy_look_window.h"
#include "privacy/privacy_window_control.h"
#include "privacy/set_policy_text.h"
#include "scenes/menu_widgets.h"

namespace privacy_windows {

namespace {

using menu_widgets::kInk;
using menu_widgets::kPaper;
using platform::Color;
using platform::Object;
using platform::RectTransform;
using platform::Vector2;
using template_parts::AddButton;
using template_parts::AddImage;
using template_parts::AddLabel;
using template_parts::Stretch;

// Over the screen's canvas and the cross-promotion icon's, under the ad networks' layers.
constexpr int kSortingOrder = 1000;

// Both windows fit the 1662 × 931 canvas units the tightest windows (4:3, 21:9) leave, with a
// margin of 4 % of the height.
constexpr Vector2 kPanel{1460.0f, 850.0f};
constexpr Vector2 kWarningPanel{1120.0f, 600.0f};
constexpr Vector2 kActionButton{540.0f, 120.0f};
constexpr Vector2 kTickBox{96.0f, 96.0f};
constexpr Vector2 kLine{1160.0f, 120.0f};
constexpr float kLineX = 70.0f;
// The two rows beside the tick boxes: an icon, then the text from the same edge.
constexpr float kRowIconX = -470.0f;
constexpr float kRowTextLeft = -420.0f;
constexpr float kRowTextRight = 630.0f;
constexpr Vector2 kRowText{kRowTextRight - kRowTextLeft, 110.0f};
constexpr float kRowTextX = (kRowTextLeft + kRowTextRight) * 0.5f;
constexpr float kBoxX = -620.0f;
constexpr float kActionsY = -340.0f;
constexpr float kTitleFont = 54.0f;
constexpr float kLineFont = 38.0f;
constexpr float kPolicyFont = 31.0f;
constexpr float kCaptionFont = 44.0f;
constexpr Color kDim{0.0f, 0.0f, 0.0f, 0.6f};
constexpr Color kSheet = Color::Grey(0.91f);
constexpr Color kLink{0.23f, 0.23f, 0.23f, 0.07f};
constexpr float kBorder = 10.0f;

// Arabic and Hebrew read from the right: their windows are the mirror of the others, tick boxes
// and icons at the right, texts aligned right, the buttons in mirrored order. The language is
// the one the windows' labels will show, chosen here as they would choose it.
struct Side {
    bool rightToLeft = false;

    static Side OfWindows() {
        return {PrivacyLocalizator::IsRightToLeft(PrivacyLocalizator::ChosenLanguage())};
    }
    // A horizontal offset as laid out for left-to-right reading, on this side.
    float X(float x) const { return rightToLeft ? -x : x; }
    Vector2 At(Vector2 offset) const { return {X(offset.x), offset.y}; }
    // The alignment of a text that starts at the reading side.
    platform::TextAnchor Start(platform::TextAnchor leftToRight) const {
        if (!rightToLeft) {
            return leftToRight;
        }
        switch (leftToRight) {
            case platform::TextAnchor::UpperLeft:
                return platform::TextAnchor::UpperRight;
            case platform::TextAnchor::MiddleLeft:
                return platform::TextAnchor::MiddleRight;
            case platform::TextAnchor::LowerLeft:
                return platform::TextAnchor::LowerRight;
            default:
                return leftToRight;
        }
    }
};

// A panel of plain colour inside a border of ink. Plain rectangles cost nothing to prepare, so
// the window's first frame does not wait for large pictures to be drawn.
platform::Image& AddPanelImage(Object& parent, std::string name, Vector2 offset, Vector2 size,
                               Color fill, float border) {
    platform::Image& frame = AddImage(parent, std::move(name), "", kInk, offset, size);
    platform::Image& inside = AddImage(frame.gameObject(), "Fill", "", fill, {}, {});
    Stretch(inside.gameObject()).SetSizeDelta({-2.0f * border, -2.0f * border});
    inside.SetRaycastTarget(false);
    return frame;
}

// A label filled from the privacy texts when it is first shown.
platform::Label& AddPrivacyText(Object& parent, std::string name, std::string key, float font,
                                Color color, Vector2 offset, Vector2 size) {
    platform::Label& label = AddLabel(parent, std::move(name), "", font, color, offset, size);
    label.gameObject().AddComponent<PrivacyLocalizedText>().key = std::move(key);
    return label;
}

// A full-screen cover that takes every press meant for what lies under it, hidden at first.
Object& AddCover(Object& parent, std::string name) {
    Object& cover = parent.CreateChild(std::move(name));
    Stretch(cover);
    cover.AddComponent<platform::Image>().SetColor(kDim);
    cover.SetActive(false);
    return cover;
}

// A captioned button with an icon before the caption, so that it says what it does even in a
// language that has no text for it.
platform::Button& AddActionButton(Object& parent, std::string name, std::string key,
                                  std::string icon, Vector2 offset, menu_widgets::ButtonLook look,
                                  Side side) {
    const char* art =
        look == menu_widgets::ButtonLook::Accent ? "ui/button_accent.svg" : "ui/button.svg";
    platform::Button& button =
        AddButton(parent, std::move(name), art, side.At(offset), kActionButton);
    Object& object = button.gameObject();
    if (!icon.empty()) {
        AddImage(object, "Icon", std::move(icon), Color::White(), side.At({-200.0f, 0.0f}),
                 {56.0f, 56.0f})
            .SetRaycastTarget(false);
    }
    const float textX = icon.empty() ? 0.0f : side.X(30.0f);
    AddPrivacyText(object, "Text", std::move(key), kCaptionFont, Color::White(), {textX, 0.0f},
                   {kActionButton.x - 160.0f, kActionButton.y * 0.9f});
    return button;
}

void OpensObject(platform::Button& button, Object& target, bool open) {
    button.onClick().AddListener(button, [ref = platform::ObjectRef(target), open] {
        if (Object* object = ref.Get()) {
            object->SetActive(open);
        }
    });
}

// A tick box at `offset`: its box, and the tick that `tickName` names.
platform::Toggle& AddTickBox(Object& parent, std::string name, Vector2 offset,
                             platform::Image*& tick) {
    platform::Image& box =
        AddImage(parent, std::move(name), "privacy/box.svg", Color::White(), offset, kTickBox);
    tick =
        &AddImage(box.gameObject(), "Checkmark", "privacy/tick.svg", Color::White(), {}, kTickBox);
    tick->SetRaycastTarget(false);
    return box.gameObject().AddComponent<platform::Toggle>();
}

// The policy text, from the packaged asset, in a scroll view `size` large.
Object& AddPolicyView(platform::Engine& engine, Object& parent, std::string name, Vector2 offset,
                      Vector2 size, Side side) {
    platform::Image& sheet = AddPanelImage(parent, std::move(name), offset, size, kSheet, 3.0f);
    Object& view = sheet.gameObject();
    view.AddComponent<platform::RectMask>();
    auto& scroll = view.AddComponent<platform::ScrollView>();
    scroll.SetHorizontal(false);

    // The content hangs from the top of the view; the resizer gives it the text's height.
    Object& content = view.CreateChild("Content");
    RectTransform& contentRect = RectTransform::Of(content);
    contentRect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    contentRect.SetSizeDelta({-60.0f, size.y});
    contentRect.SetAnchoredPosition({0.0f, -size.y * 0.5f});
    scroll.SetContent(&contentRect);

    Object& textObject = content.CreateChild("PolicyText");
    Stretch(textObject);
    auto& text = textObject.AddComponent<platform::Label>();
    text.SetFontSize(kPolicyFont);
    text.SetAlignment(side.Start(platform::TextAnchor::UpperLeft));
    text.SetColor(kInk);
    text.SetRaycastTarget(false);
    // First the text, then the height it needs.
    auto& policy = content.AddComponent<SetPolicyText>();
    policy.Android = AndroidProjectConfig::Load(engine.assets());
    policy.IOS = IOSProjectConfig::Load(engine.assets());
    policy.PolicyComponent = text;
    auto& resize = content.AddComponent<TextComponentResize>();
    resize.TextComponent = text;
    resize.Content = contentRect;
    return view;
}

// "PrivacyPolicy.Denied.Window" over `parent`, with its confirm (`prefix`Confirm, bound to
// `confirm` of `owner`) and back (`prefix`Back) buttons.
Object& AddDeniedWarning(Object& parent, const std::string& prefix, platform::Component& owner,
                         std::string confirm, Side side) {
    Object& warning = AddCover(parent, prefix + "Warning");
    Object& panel =
        AddPanelImage(warning, "Panel", {}, kWarningPanel, kPaper, kBorder).gameObject();
    AddImage(panel, "WarningIcon", "privacy/warning.svg", Color::White(), {0.0f, 190.0f},
             {140.0f, 124.0f})
        .SetRaycastTarget(false);
    AddPrivacyText(panel, prefix + "Text", "PrivacyPolicy.Denied.Window", 44.0f, kInk,
                   {0.0f, 10.0f}, {980.0f, 220.0f});
    platform::Button& yes =
        AddActionButton(panel, prefix + "Confirm", "PrivacyPolicy.Decline", "privacy/cross.svg",
                        {-270.0f, -190.0f}, menu_widgets::ButtonLook::Plain, side);
    yes.onClick().AddBinding(owner, std::move(confirm));
    // No text says "back": the arrow does, the same in every language.
    platform::Button& back = AddButton(panel, prefix + "Back", "ui/button_accent.svg",
                                       side.At({270.0f, -190.0f}), kActionButton);
    AddImage(back.gameObject(), "Icon", "privacy/back.svg", Color::White(), {}, {72.0f, 72.0f})
        .SetRaycastTarget(false);
    OpensObject(back, warning, false);
    return warning;
}

Object& AddPanel(Object& window) {
    Object& panel = AddPanelImage(window, "Window", {}, kPanel, kPaper, kBorder).gameObject();
    // One line across the panel: the longest translations just fit it.
    AddPrivacyText(panel, "Title", "PrivacyPolicy.PolicyButton", kTitleFont, kInk, {0.0f, 355.0f},
                   {1200.0f, 90.0f})
        .SetBold(true);
    return panel;
}

// A group of the window's controls, laid over its panel.
Object& AddGroup(Object& panel, std::string name) {
    Object& group = panel.CreateChild(std::move(name));
    Stretch(group);
    return group;
}

// The consent window; returns the button of its policy line.
platform::Button& AddConsentWindow(platform::Engine& engine, Object& canvas, Side side) {
    Object& window = AddCover(canvas, "PrivacyWindow");
    auto& consent = window.AddComponent<PrivacyPolicyApplyWindow>();
    Object& panel = AddPanel(window);
    consent.Window = RectTransform::Of(panel);

    consent.Policy =
        AddPolicyView(engine, panel, "Policy", {0.0f, 140.0f}, {1320.0f, 320.0f}, side);

    platform::Button& line =
        AddButton(panel, "PolicyEnterTextButton", "", side.At({kLineX, -80.0f}), kLine);
    line.gameObject().GetComponent<platform::Image>()->SetColor(kLink);
    AddImage(line.gameObject(), "Icon", "privacy/shield.svg", kInk,
             side.At({kRowIconX - kLineX, 0.0f}), {42.0f, 48.0f})
        .SetRaycastTarget(false);
    platform::Label& lineText = AddLabel(line.gameObject(), "PolicyEnterText", "", kLineFont, kInk,
                                         side.At({kRowTextX - kLineX, 0.0f}), kRowText);
    lineText.SetAlignment(side.Start(platform::TextAnchor::MiddleLeft));
    consent.PolicyEnterText = lineText;
    consent.PolicyEnterTextButton = line;

    Object& applyPanel = AddGroup(panel, "Apply");
    consent.Apply = applyPanel;

    platform::Image* policyTick = nullptr;
    platform::Toggle& policyToggle =
        AddTickBox(applyPanel, "PolicyToggle", side.At({kBoxX, -80.0f}), policyTick);
    policyToggle.SetGraphic(policyTick);
    policyToggle.SetCaption(&lineText);
    policyToggle.onValueChanged().AddBinding(consent, "CheckBoxChanged");

    platform::Image* adsTick = nullptr;
    platform::Toggle& adsToggle =
        AddTickBox(applyPanel, "PersonolizedAdsCheck", side.At({kBoxX, -210.0f}), adsTick);
    auto& ads = adsToggle.gameObject().AddComponent<PersonolizedAdsCheck>();
    ads.CheckBoxTog = adsToggle;
    ads.CheckBox = *adsTick;
    adsToggle.onValueChanged().AddBinding(ads, "Change");
    // The badge says what the box is about in the languages that have no words for it.
    AddImage(applyPanel, "AdsBadge", "privacy/ad_badge.svg", Color::White(),
             side.At({kRowIconX, -210.0f}), {80.0f, 48.0f})
        .SetRaycastTarget(false);
    platform::Label& adsText =
        AddPrivacyText(applyPanel, "PersonalAdsText", "PrivacyPolicy.PersonalAds", kLineFont, kInk,
                       side.At({kRowTextX, -210.0f}), kRowText);
    adsText.SetAlignment(side.Start(platform::TextAnchor::MiddleLeft));
    adsToggle.SetCaption(&adsText);

    platform::Button& accept =
        AddActionButton(applyPanel, "ApplyButton", "PrivacyPolicy.Apply", "privacy/tick_white.svg",
                        {300.0f, kActionsY}, menu_widgets::ButtonLook::Accent, side);
    accept.onClick().AddBinding(consent, "ApplyPolicy");
    consent.ApplyButton = accept;
    platform::Button& decline =
        AddActionButton(applyPanel, "Decline", "PrivacyPolicy.Decline", "privacy/cross.svg",
                        {-300.0f, kActionsY}, menu_widgets::ButtonLook::Plain, side);

    Object& check = AddGroup(panel, "Check");
    consent.Check = check;
    platform::Button& retry =
        AddActionButton(check, "CheckConnection", "PrivacyPolicy.CheckConnection", "",
                        {0.0f, kActionsY}, menu_widgets::ButtonLook::Plain, side);
    retry.onClick().AddBinding(consent, "CheckConnection");

    OpensObject(decline, AddDeniedWarning(window, "Decline", consent, "CancelPolicy", side), true);

    Object& control = canvas.CreateChild("PrivacyWindowControl");
    control.AddComponent<PrivacyWindowControl>().PrivacyWindow = window;
    return line;
}

Object& AddPolicyLookWindow(platform::Engine& engine, Object& canvas, Side side) {
    Object& window = AddCover(canvas, "PolicyLookWindow");
    auto& look = window.AddComponent<PrivacyPolicyLookWindow>();
    look.AppBehaviourAfterDenied = PrivacyPolicyLookWindow::AppBehaviour::Reload;
    Object& panel = AddPanel(window);

    platform::Label& loading =
        AddLabel(panel, "PolicyEnterText", "", kLineFont, kInk, {0.0f, 40.0f}, kLine);
    look.PolicyEnterText = loading;
    platform::Button& retry = AddActionButton(loading.gameObject(), "PolicyCheckConnection",
                                              "PrivacyPolicy.CheckConnection", "", {0.0f, -180.0f},
                                              menu_widgets::ButtonLook::Plain, side);
    retry.onClick().AddBinding(look, "CheckConnection");

    look.PolicyContainer =
        AddPolicyView(engine, panel, "PolicyContainer", {0.0f, 25.0f}, {1320.0f, 550.0f}, side);

    platform::Button& withdraw =
        AddActionButton(panel, "Withdraw", "PrivacyPolicy.Decline", "privacy/cross.svg",
                        {0.0f, kActionsY}, menu_widgets::ButtonLook::Plain, side);
    platform::Button& close = AddButton(panel, "ClosePolicy", "menu/close.svg",
                                        side.At({650.0f, 345.0f}), {110.0f, 110.0f});
    OpensObject(close, window, false);

    OpensObject(withdraw, AddDeniedWarning(window, "Withdraw", look, "DeniedPolicy", side), true);
    return window;
}

}  // namespace

Object& AddPrivacyWindows(platform::Engine& engine) {
    Object& canvas = engine.CreateObject("PrivacyCanvas");
    canvas.AddComponent<platform::Canvas>().SetSortingOrder(kSortingOrder);
    const Side side = Side::OfWindows();
    platform::Button& policyLine = AddConsentWindow(engine, canvas, side);
    // After the consent window, so that it opens over it too.
    Object& lookWindow = AddPolicyLookWindow(engine, canvas, side);
    // Before a decision there is nothing to withdraw: the policy is only read from there.
    OpensPolicyView(policyLine, lookWindow, false);
    return lookWindow;
}

void OpensPolicyView(platform::Button& button, Object& policyLookWindow, bool withdrawal) {
    Object* withdraw = policyLookWindow.FindChild("Window/Withdraw");
    button.onClick().AddListener(button,
                                 [window = platform::ObjectRef(policyLookWindow),
                                  withdrawButton = platform::ObjectRef(withdraw), withdrawal] {
                                     if (Object* object = window.Get()) {
                                         if (Object* withdrawObject = withdrawButton.Get()) {
                                             withdrawObject->SetActive(withdrawal);
                                         }
                                         object->SetActive(true);
                                     }
                                 });
}

}  // namespace privacy_windows
