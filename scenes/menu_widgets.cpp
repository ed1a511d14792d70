/*
 * Assembles the common parts of a menu screen out of the template helpers. BeginMenuScreen comes
 * first, since it creates the canvas that the other functions hang their controls on. The screen's
 * controller must exist before the buttons and the offer window, because each press is bound to
 * one of its handlers by name. Nothing is remembered here between calls: a part is either returned
 * to the caller or, for the offer window, stored in fields of the owner. Full-screen covers are
 * created inactive.
 */
#include "scenes/menu_widgets.h"

#include <string>

#include "common/localizator.h"
#include "common/localized_text.h"
#include "common/sound_manager.h"
#include "frontend/rune_offer_screen.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/world/audio_source.h"
#include "scenes/caption_fit.h"

namespace menu_widgets {

namespace {

using platform::Color;
using platform::Object;
using platform::Vector2;
using template_parts::AddButton;
using template_parts::AddImage;
using template_parts::AddLabel;
using template_parts::Place;
using template_parts::Stretch;

// The field is the play screen's, at a fixed mid grey: wide enough for any landscape window.
constexpr float kFieldWidth = 40.0f;
constexpr float kFieldGrey = 0.34f;
// The orders rise from back to front, field, clouds, hills, and all stay below zero. The gaps of
// ten leave room for another layer in between.
constexpr int kBackdropOrder = -100;
constexpr int kCloudsOrder = -90;
constexpr int kHillsOrder = -80;

constexpr Vector2 kOfferPanel{1000.0f, 700.0f};
constexpr Vector2 kOfferButton{420.0f, 120.0f};
constexpr Vector2 kCloseButton{110.0f, 110.0f};
constexpr Color kDim{0.0f, 0.0f, 0.0f, 0.55f};
constexpr float kCaptionFont = 46.0f;

// A full-screen object that takes the presses meant for what lies under it.
Object& AddModalCover(Object& canvas, std::string name, Color color) {
    // The image is what catches the presses, so the cover needs one whatever its colour. It ends
    // up inactive, and children added to it later stay hidden with it until it is activated.
    Object& cover = canvas.CreateChild(std::move(name));
    Stretch(cover);
    cover.AddComponent<platform::Image>().SetColor(color);
    cover.SetActive(false);
    return cover;
}

void AddSoundManager(platform::Engine& engine) {
    Object& object = engine.CreateObject("SoundManager");
    auto& sound = object.AddComponent<SoundManager>();
    // The menus' own theme, from the top on each menu screen.
    auto& music = object.CreateChild("MusicAudio").AddComponent<platform::AudioSource>();
    music.SetClip("menu_music");
    music.SetLoop(true);
    music.SetPlayOnAwake(true);
    // Music and clicks have a source each, so a click does not disturb the looping theme. The
    // manager holds plain pointers to them; both sit on children of its own object.
    sound.MusicAudio = &music;
    sound.Audio = &object.CreateChild("Audio").AddComponent<platform::AudioSource>();
    sound.Click = "click";
}

}  // namespace

Object& BeginMenuScreen(platform::Engine& engine) {
    template_parts::AddTiledLayer(engine, "BG", "backdrop/bg.svg", {kFieldWidth, 10.0f}, 0.0f,
                                  kFieldWidth, kBackdropOrder, Color::Grey(kFieldGrey));
    template_parts::AddTiledLayer(engine, "Clouds", "backdrop/clouds.svg", {10.0f, 2.0f}, 3.2f,
                                  kFieldWidth, kCloudsOrder, Color::White().WithAlpha(0.22f));
    template_parts::AddTiledLayer(engine, "Hills", "backdrop/hills.svg", {8.0f, 5.0f}, -4.5f,
                                  kFieldWidth, kHillsOrder, Color::White().WithAlpha(0.16f));
    AddSoundManager(engine);
    Object& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<platform::Canvas>();
    return canvas;
}

platform::Label& AddText(Object& parent, std::string name, std::string key, float fontSize,
                         Color color, Vector2 offset, Vector2 size, Case textCase) {
    // The label starts empty because LocalizedText, on the same object, supplies the words from
    // `key`. Text that code writes at run time should use AddLabel instead, as the offer window
    // does for its two changing labels.
    platform::Label& label = AddLabel(parent, std::move(name), "", fontSize, color, offset, size);
    auto& text = label.gameObject().AddComponent<LocalizedText>();
    text.key = std::move(key);
    text.ToUpper = textCase == Case::Capitals;
    return label;
}

Vector2 CaptionBox(Vector2 button, float sides) {
    // What remains between the top and bottom bands is 1 - 0.28 - 0.08 = 0.64 of the height: a
    // button 130 high gives a box 83.2 high.
    return {button.x - sides, button.y * (1.0f - kCaptionTop - kCaptionBottom)};
}

Vector2 CaptionOffset(Vector2 button) {
    // The top band is larger than the bottom one, so the middle of the free face lies below the
    // button's middle, by 0.1 of the height: 13 units down on a button 130 high. It must change
    // together with CaptionBox, as both describe the same face.
    return {0.0f, button.y * (kCaptionBottom - kCaptionTop) * 0.5f};
}

platform::Button& AddMenuButton(Object& parent, std::string name, std::string textKey, Spot spot,
                                platform::Component& owner, std::string handler, ButtonLook look,
                                Vector2 size) {
    const char* art = look == ButtonLook::Accent ? "ui/button_accent.svg" : "ui/button.svg";
    platform::Button& button = AddButton(parent, std::move(name), art, {}, size);
    // AddButton is given no offset; the anchor and the real position are set here.
    Place(button.gameObject(), spot.anchor, spot.offset, size);
    // The font scales with the button's height and ignores its width: 46 at the standard 130,
    // about 42.5 on the offer window's 120. The caption box gives up half the height in width, so
    // a 460 by 130 button leaves 395 for the text.
    const float font = kCaptionFont * size.y / kTextButton.y;
    platform::Label& caption =
        AddText(button.gameObject(), "Text", std::move(textKey), font, Color::White(),
                CaptionOffset(size), CaptionBox(size, size.y * 0.5f));
    caption.gameObject().AddComponent<CaptionFit>();
    // The handler is found by its name, a string the compiler cannot check, so renaming a handler
    // means changing the callers' strings too.
    button.onClick().AddBinding(owner, std::move(handler));
    return button;
}

platform::Button& AddIconButton(Object& parent, std::string name, std::string art, Spot spot,
                                platform::Component& owner, std::string handler, Vector2 size) {
    platform::Button& button = AddButton(parent, std::move(name), std::move(art), {}, size);
    Place(button.gameObject(), spot.anchor, spot.offset, size);
    button.onClick().AddBinding(owner, std::move(handler));
    return button;
}

void AddOfferWindow(Object& canvas, RuneOfferScreen& owner, Spot openButton) {
    // The open button is a child of the canvas, not of the window, so it shows while the window is
    // hidden. It is made before the window so that the window's cover lies over it.
    AddIconButton(canvas, "OpenADSWindow", "menu/rune_offer.svg", openButton, owner,
                  "OnClick_OpenADSWindow", {150.0f, 150.0f});

    Object& window = AddModalCover(canvas, "ADSWindow", kDim);
    owner.ADSWindow = window;
    Object& panel =
        AddImage(window, "Panel", "ui/window.svg", Color::White(), {}, kOfferPanel).gameObject();
    // The handlers write these two; the window opens on the base offer.
    owner.ADSText = AddLabel(panel, "ADSText", Localizator::GetTextValue("adsStep0"), 84.0f, kInk,
                             {0.0f, 225.0f}, {700.0f, 120.0f});
    owner.ADSText->SetBold(true);
    AddImage(panel, "RuneIcon", "ui/rune.svg", Color::White(), {-100.0f, 65.0f}, {140.0f, 140.0f})
        .SetRaycastTarget(false);
    // The number is read from the owner now, so `soulCount_default` must have its final value
    // before this call.
    owner.SoulCount = AddLabel(panel, "SoulCount", std::to_string(owner.soulCount_default), 110.0f,
                               kInk, {90.0f, 65.0f}, {220.0f, 140.0f});
    owner.SoulCount->SetBold(true);
    AddText(panel, "GetFor", "getFor", 50.0f, kInk, {0.0f, -75.0f}, {900.0f, 90.0f},
            Case::AsWritten);
    // The two answers are centred 230 either side of the middle and are 420 wide, which leaves 40
    // units between them and 60 to the panel's edges.
    AddMenuButton(panel, "YesShowADS", "yes", {kCentre, {-230.0f, -230.0f}}, owner,
                  "OnClick_YesShowADS", ButtonLook::Accent, kOfferButton);
    AddMenuButton(panel, "NoShowADS", "no2", {kCentre, {230.0f, -230.0f}}, owner,
                  "OnClick_NoShowADS", ButtonLook::Plain, kOfferButton);
    // The button's outer edges reach 475 across and 325 up, 25 units inside the corner of the 1000
    // by 700 panel.
    AddIconButton(panel, "CloseADSWindow", "menu/close.svg", {kCentre, {420.0f, 270.0f}}, owner,
                  "OnClick_CloseADSWindow", kCloseButton);
}

platform::Label& AddRuneTotal(Object& parent, std::string name, Spot spot) {
    constexpr Vector2 size{320.0f, 110.0f};
    Object& total = parent.CreateChild("RuneTotal");
    Place(total, spot.anchor, spot.offset, size);
    // The icon spans -150 to -60 and the label -55 to 155, both within the 320 wide group.
    // Changing one size means checking the other.
    AddImage(total, "RuneIcon", "ui/rune.svg", Color::White(), {-105.0f, 0.0f}, {90.0f, 90.0f})
        .SetRaycastTarget(false);
    platform::Label& label =
        AddLabel(total, std::move(name), "0", 68.0f, kPaper, {50.0f, 0.0f}, {210.0f, 110.0f});
    label.SetBold(true);
    // Aligned left so that the number starts beside the icon however many digits it has.
    label.SetAlignment(platform::TextAnchor::MiddleLeft);
    return label;
}

Object& AddLoadingWindow(Object& canvas) {
    Object& cover = AddModalCover(canvas, "LoadingWindow", Color::Grey(0.12f));
    AddText(cover, "Text", "loading", 72.0f, kPaper, {}, {900.0f, 120.0f});
    return cover;
}

}  // namespace menu_widgets
