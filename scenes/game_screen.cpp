#include "scenes/game_screen.h"

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/ads.h"
#include "common/localized_text.h"
#include "common/sound_manager.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/slider.h"
#include "platform/world/animator.h"
#include "platform/world/audio_source.h"
#include "platform/world/camera_view.h"
#include "platform/world/sprite_renderer.h"
#include "platform/world/transform.h"
#include "play/game_controller.h"
#include "play/sprite_tiling.h"
#include "scenes/caption_fit.h"
#include "scenes/focus_orders.h"
#include "scenes/game_level_content.h"
#include "scenes/hero_templates.h"
#include "scenes/menu_widgets.h"
#include "scenes/rate_template.h"
#include "scenes/template_parts.h"
#include "state/variables.h"

namespace {

using platform::Color;
using platform::Engine;
using platform::Object;
using platform::RectTransform;
using platform::Vector2;
using template_parts::AddButton;
using template_parts::AddImage;
using template_parts::AddLabel;
using template_parts::Place;
using template_parts::Stretch;

constexpr float kGroundY = -3.82f;  // top of the hills layer's ground band
constexpr Vector2 kCharacterPoint{-6.0f, kGroundY};
// What the camera always shows: the widest hero whole at the left (its parts reach 1.23 units
// behind its point) and, under the ground line, a band of ground deep enough for the banner of
// any window shape (at most 16 % of the height, at 21:9) clear of every foot. Wider windows
// show more field at the sides, narrower ones more sky.
constexpr platform::Rect kShownField{-7.5f, -6.2f, 15.0f, 11.2f};
// Wide and tall enough for any landscape window; the tiled layers only ever grow.
constexpr float kFieldWidth = 40.0f;
constexpr float kFieldHeight = 20.0f;

// Sorting orders: the backdrop at the back, its layers over it, the hero's parts above 20.
constexpr int kBackdropOrder = -100;
constexpr int kCloudsOrder = -90;
constexpr int kHillsOrder = -80;

constexpr std::string_view kTargetData = "data/level_targets.json";

// UI layout in canvas units (1920×1080 reference).
constexpr Vector2 kTopLeft{0.0f, 1.0f};
constexpr Vector2 kTopCentre{0.5f, 1.0f};
constexpr Vector2 kTopRight{1.0f, 1.0f};
constexpr Vector2 kBottomCentre{0.5f, 0.0f};
// The simulated banner docks here while the level runs; nothing the player needs goes under it.
constexpr Vector2 kBannerSpace{960.0f, 150.0f};
constexpr Vector2 kScrollbarSize{1400.0f, 90.0f};
// Under the top bar, clear of the hero, the enemies' lane and the banner.
constexpr float kScrollbarTop = 170.0f;
constexpr Vector2 kStarSize{100.0f, 100.0f};
constexpr int kStarCount = 3;
constexpr Vector2 kRoundButton{110.0f, 110.0f};
constexpr Vector2 kTextButton{420.0f, 120.0f};
constexpr Vector2 kWindowSize{1000.0f, 700.0f};
// Centred in the part of the screen over the banner's band, so that no window lies under it.
constexpr Vector2 kWindowOffset{0.0f, kBannerSpace.y * 0.5f};
constexpr float kTextButtonFont = 46.0f;

constexpr Color kInk = Color::Grey(0.23f);
constexpr Color kPaper = Color::Grey(0.96f);
// Light texts on the field carry a dark band, so that they read over every grey.
constexpr Color kOutline = Color::Grey(0.08f);
constexpr float kOutlineShare = 0.06f;  // of the font size
// The stars and the rune counter sit on a dark rounded panel, which keeps their pictures clear
// of the field however light it gets.
constexpr Color kBacking = Color::Grey(0.08f).WithAlpha(0.8f);
constexpr Color kDim{0.0f, 0.0f, 0.0f, 0.55f};

const platform::Sprite kStarOn{"ui/star_on.svg", kStarSize};
const platform::Sprite kStarOff{"ui/star_off.svg", kStarSize};

// ---- Field --------------------------------------------------------------------------------

// A white layer drawn tiled and widened every frame; its faint opacity keeps it low in contrast
// whatever the grey of the field.
void AddBackdropLayer(Engine& engine, std::string name, std::string art, Vector2 tile, float y,
                      int order, float opacity, float tilingSpeed) {
    platform::SpriteRenderer& renderer =
        template_parts::AddTiledLayer(engine, std::move(name), std::move(art), tile, y, kFieldWidth,
                                      order, Color::White().WithAlpha(opacity));
    renderer.gameObject().AddComponent<SpriteTiling>().tilingSpeed = tilingSpeed;
}

platform::SpriteRenderer& AddBackdrop(Engine& engine) {
    Object& bg = engine.CreateObject("BG");
    platform::Transform::Of(bg);
    auto& renderer = bg.AddComponent<platform::SpriteRenderer>(
        platform::Sprite{"backdrop/bg.svg", {kFieldWidth, kFieldHeight}});
    // White over the black clear colour: its opacity reads as the field's grey.
    renderer.SetColor(Color::White().WithAlpha(GameController::gradientValue));
    renderer.SetSortingOrder(kBackdropOrder);
    return renderer;
}

void AddCamera(Engine& engine) {
    Object& camera = engine.CreateObject("Camera");
    camera.AddComponent<platform::CameraView>().SetShownArea(kShownField);
}

Object& AddCharacterPoint(Engine& engine) {
    Object& point = engine.CreateObject("CharacterPoint");
    platform::Transform::Of(point).SetLocalPosition(kCharacterPoint);
    return point;
}

std::vector<const platform::Template*> HeroTemplates(Engine& engine) {
    std::vector<const platform::Template*> heroes;
    for (int i = 0; i < Variables::CharactersMax; ++i) {
        heroes.push_back(engine.templates().Load(HeroTemplatePath("vellor_" + std::to_string(i))));
    }
    return heroes;
}

std::vector<int> LevelTargets(Engine& engine) {
    const std::optional<std::string> text = engine.assets().ReadText(kTargetData);
    const nlohmann::json data =
        text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    const auto targets = data.is_object() ? data.find("avoidEnemyTarget") : data.end();
    std::vector<int> out;
    if (targets != data.end() && targets->is_array()) {
        for (const nlohmann::json& target : *targets) {
            out.push_back(target.is_number_integer() ? target.get<int>() : 0);
        }
    }
    if (out.size() < static_cast<std::size_t>(Variables::LevelsMax)) {
        engine.log().Write("Level targets " + std::string(kTargetData) +
                           " do not cover every level");
    }
    return out;
}

void AddSoundManager(Engine& engine) {
    Object& object = engine.CreateObject("SoundManager");
    auto& sound = object.AddComponent<SoundManager>();
    auto& music = object.CreateChild("MusicAudio").AddComponent<platform::AudioSource>();
    music.SetClip("main_music");
    music.SetLoop(true);
    sound.MusicAudio = &music;
    sound.Audio = &object.CreateChild("Audio").AddComponent<platform::AudioSource>();
    sound.Click = "click";
    sound.GrabRune = "grab_rune";
    sound.LoseStar = "lose_star";
    sound.Win = "win";
    sound.Lose = "lose";
    sound.MainMusic = "main_music";
    sound.BossMusic = "boss_music";
}

// ---- UI pieces ----------------------------------------------------------------------------

Object& AddRect(Object& parent, std::string name, Vector2 anchor, Vector2 offset, Vector2 size) {
    Object& object = parent.CreateChild(std::move(name));
    Place(object, anchor, offset, size);
    return object;
}

// A label whose text comes from the table when the screen starts.
platform::Label& AddText(Object& parent, std::string name, std::string key, float fontSize,
                         Color color, Vector2 offset, Vector2 size) {
    platform::Label& label = AddLabel(parent, std::move(name), "", fontSize, color, offset, size);
    auto& text = label.gameObject().AddComponent<LocalizedText>();
    text.key = std::move(key);
    text.ToUpper = true;
    return label;
}

platform::Button& AddTextButton(Object& parent, std::string name, std::string key, std::string art,
                                Vector2 offset, GameController& controller, std::string handler) {
    platform::Button& button =
        AddButton(parent, std::move(name), std::move(art), offset, kTextButton);
    platform::Label& caption = AddText(button.gameObject(), "Text", std::move(key), kTextButtonFont,
                                       Color::White(), menu_widgets::CaptionOffset(kTextButton),
                                       menu_widgets::CaptionBox(kTextButton, 60.0f));
    caption.gameObject().AddComponent<CaptionFit>();
    button.onClick().AddBinding(controller, std::move(handler));
    return button;
}

platform::Button& AddIconButton(Object& parent, std::string name, std::string art, Vector2 offset,
                                GameController& controller, std::string handler) {
    platform::Button& button =
        AddButton(parent, std::move(name), std::move(art), offset, kRoundButton);
    button.onClick().AddBinding(controller, std::move(handler));
    return button;
}

// A full-screen cover that blocks presses to what lies under it; shown by the controller.
Object& AddCover(Object& canvas, std::string name, Color color) {
    Object& cover = canvas.CreateChild(std::move(name));
    Stretch(cover);
    cover.AddComponent<platform::Image>().SetColor(color);
    cover.SetActive(false);
    return cover;
}

Object& AddWindow(Object& canvas, std::string name, std::string titleKey) {
    Object& window = canvas.CreateChild(std::move(name));
    Stretch(window);
    // A clear cover: presses outside the panel stop here instead of reaching the HUD.
    window.AddComponent<platform::Image>().SetColor(Color::White().WithAlpha(0.001f));
    Object& panel =
        AddImage(window, "Panel", "ui/window.svg", Color::White(), kWindowOffset, kWindowSize)
            .gameObject();
    AddText(panel, "Title", std::move(titleKey), 72.0f, kInk, {0.0f, 260.0f}, {900.0f, 110.0f})
        .SetBold(true);
    window.SetActive(false);
    return panel;
}

// A countdown label in the middle of the field; when the countdown ends its animator plays the
// last word's pop: it swells and fades, on real time so that it runs while the game is frozen.
// Swollen, its box still fits the narrowest window.
platform::Label& Outlined(platform::Label& label) {
    label.SetOutline(kOutline, label.fontSize() * kOutlineShare);
    return label;
}

platform::Label& AddCountdown(Object& canvas, std::string name) {
    platform::Label& label = Outlined(
        AddLabel(canvas, std::move(name), "", 220.0f, kPaper, {0.0f, 60.0f}, {1000.0f, 300.0f}));
    label.SetBold(true);
    auto& animator = label.gameObject().AddComponent<platform::Animator>();
    platform::AnimationTrack scaleX{
        "", platform::AnimatedProperty::ScaleX, {{0, 1}, {1, 1.6f}}, {}};
    platform::AnimationTrack scaleY{
        "", platform::AnimatedProperty::ScaleY, {{0, 1}, {1, 1.6f}}, {}};
    platform::AnimationTrack fade{
        "", platform::AnimatedProperty::Opacity, {{0, 1}, {0.4f, 1}, {1, 0}}, {}};
    animator.AddState({"Pop", 1.0f, false, {scaleX, scaleY, fade}});
    animator.SetUseUnscaledTime(true);
    animator.SetEnabled(false);
    return label;
}

// ---- HUD ----------------------------------------------------------------------------------

// A panel behind a group of HUD parts, drawn before them; it takes no presses.
void AddBacking(Object& group, Vector2 size) {
    AddImage(group, "Backing", "ui/hud_backing.svg", kBacking, {}, size).SetRaycastTarget(false);
}

void AddStars(Object& canvas, GameController& controller) {
    Object& row = AddRect(canvas, "Stars", kTopLeft, {210.0f, -80.0f}, {360.0f, 110.0f});
    AddBacking(row, {380.0f, 120.0f});
    for (int i = 0; i < kStarCount; ++i) {
        controller.Stars.push_back(
            &AddImage(row, "Star" + std::to_string(i), kStarOn.art, Color::White(),
                      {(static_cast<float>(i) - 1.0f) * 115.0f, 0.0f}, kStarSize));
        controller.Stars.back()->SetRaycastTarget(false);
    }
}

void AddRuneCounter(Object& canvas, GameController& controller) {
    Object& counter =
        AddRect(canvas, "RuneCounter", kTopRight, {-330.0f, -80.0f}, {300.0f, 100.0f});
    AddBacking(counter, {300.0f, 120.0f});
    AddImage(counter, "RuneIcon", "ui/rune.svg", Color::White(), {-100.0f, 0.0f}, {84.0f, 84.0f})
        .SetRaycastTarget(false);
    controller.SoulRuneCount = &Outlined(
        AddLabel(counter, "SoulRuneCount", "0", 64.0f, kPaper, {50.0f, 0.0f}, {180.0f, 100.0f}));
    controller.SoulRuneCount->SetBold(true);
}

// Shows progress only: its pictures take no hits, so the player cannot drag it.
void AddProgress(Object& canvas, GameController& controller) {
    constexpr Vector2 size{700.0f, 40.0f};
    Object& bar = AddRect(canvas, "ProgresSlider", kTopCentre, {0.0f, -70.0f}, size);
    auto& track =
        bar.AddComponent<platform::Image>(platform::Sprite{"ui/progress_track.svg", size});
    track.SetRaycastTarget(false);
    RectTransform& fillRect =
        template_parts::AddSlidePart(bar, "FillArea", "Fill", {-12.0f, -12.0f});
    fillRect.gameObject()
        .AddComponent<platform::Image>(platform::Sprite{"ui/progress_fill.svg", size})
        .SetRaycastTarget(false);
    auto& slider = bar.AddComponent<platform::Slider>();
    slider.SetFillRect(&fillRect);
    controller.ProgresSlider = &slider;
    controller.AvoidEnemyCountDebug = &Outlined(
        AddLabel(canvas, "AvoidEnemyCountDebug", "0", 30.0f, kPaper, {}, {200.0f, 40.0f}));
    Place(controller.AvoidEnemyCountDebug->gameObject(), kTopCentre, {0.0f, -120.0f},
          {200.0f, 40.0f});
}

// Horizontal, across the top of the field; the track shows the run from black to white.
platform::Scrollbar& AddGradientScrollbar(Object& canvas) {
    Object& bar = AddRect(canvas, "GradientScrollbar", kTopCentre, {}, kScrollbarSize);
    RectTransform& rect = RectTransform::Of(bar);
    rect.SetPivot({0.5f, 1.0f});
    rect.SetAnchoredPosition({0.0f, -kScrollbarTop});
    bar.AddComponent<platform::Image>(platform::Sprite{"game/scrollbar_track.svg", kScrollbarSize});

    // The handle's centre reaches the rounded ends of the track, not past them.
    RectTransform& handleRect =
        template_parts::AddSlidePart(bar, "SlidingArea", "Handle", {-kScrollbarSize.y, 0.0f});
    auto& handleImage = handleRect.gameObject().AddComponent<platform::Image>(
        platform::Sprite{"game/scrollbar_handle.svg", {kScrollbarSize.y, kScrollbarSize.y}});
    handleImage.SetPreserveAspect(true);

    auto& scrollbar = bar.AddComponent<platform::Scrollbar>();
    scrollbar.SetDirection(platform::SlideDirection::LeftToRight);
    scrollbar.SetSize(kScrollbarSize.y / (kScrollbarSize.x - kScrollbarSize.y));
    scrollbar.SetHandleRect(&handleRect);
    scrollbar.SetTargetGraphic(&handleImage);
    // Starts where the grey level stands, without reporting a change.
    scrollbar.SetValueWithoutNotify(GameController::gradientValue);
    return scrollbar;
}

// A hint picture `below` canvas units under the scrollbar's top; it takes no presses.
Object& AddHint(Object& canvas, std::string name, std::string art, float below, Vector2 size) {
    platform::Image& hint =
        AddImage(canvas, std::move(name), std::move(art), Color::White(), {}, size);
    Place(hint.gameObject(), kTopCentre, {0.0f, -kScrollbarTop - below}, size);
    hint.SetRaycastTarget(false);
    return hint.gameObject();
}

// The tutorial's hints: a line under the scrollbar, an arrow up to it and a message label.
LevelContentManagerRefs AddTutorial(Object& canvas) {
    LevelContentManagerRefs refs;
    Object& line = AddHint(canvas, "TextLine", "ui/hint_line.svg", 330.0f, {900.0f, 110.0f});
    AddText(line, "Text", "swipe", 56.0f, kPaper, {}, {860.0f, 100.0f});
    refs.TextLine = line;
    refs.TutorArrow = AddHint(canvas, "TutorArrow", "ui/arrow.svg", 180.0f, {120.0f, 160.0f});
    // The closing message stands between the scrollbar and the field's runners, clear of both.
    platform::Label& info = Outlined(
        AddLabel(canvas, "TextInfo", "", 64.0f, kPaper, {0.0f, 170.0f}, {1500.0f, 140.0f}));
    info.SetBold(true);
    refs.TextInfo = info;
    return refs;
}

// ---- Windows ------------------------------------------------------------------------------

void AddPauseWindow(Object& canvas, GameController& controller) {
    Object& panel = AddWindow(canvas, "PauseWindow", "GamePause");
    controller.PauseWindow = panel.parent();
    AddTextButton(panel, "Resume", "resume", "ui/button_accent.svg", {0.0f, 100.0f}, controller,
                  "OnClick_Resume");
    AddTextButton(panel, "Restart", "restart", "ui/button.svg", {-230.0f, -60.0f}, controller,
                  "OnClick_Restart");
    AddTextButton(panel, "ToLevels", "map", "ui/button.svg", {230.0f, -60.0f}, controller,
                  "OnClick_ToLevels");
    AddIconButton(panel, "ToMainMenu", "ui/home.svg", {0.0f, -220.0f}, controller,
                  "OnClick_ToMainMenu");
}

void AddWinWindow(Object& canvas, GameController& controller) {
    Object& panel = AddWindow(canvas, "WinWindow", "LEVELCOMPLETED");
    controller.WinWindow = panel.parent();
    for (int i = 0; i < kStarCount; ++i) {
        controller.WinStars.push_back(
            &AddImage(panel, "WinStar" + std::to_string(i), kStarOff.art, Color::White(),
                      {(static_cast<float>(i) - 1.0f) * 150.0f, 160.0f}, {130.0f, 130.0f}));
    }
    AddText(panel, "Collected", "YOUCOLLECTED", 44.0f, kInk, {-170.0f, 50.0f}, {420.0f, 70.0f});
    AddImage(panel, "RuneIcon", "ui/rune.svg", Color::White(), {90.0f, 50.0f}, {70.0f, 70.0f});
    controller.WinRuneCount =
        &AddLabel(panel, "WinRuneCount", "0", 60.0f, kInk, {200.0f, 50.0f}, {160.0f, 80.0f});
    AddText(panel, "ForNewStars", "fornewStars", 36.0f, kInk, {-170.0f, -20.0f}, {420.0f, 60.0f});
    controller.WinRuneCount_Bonus = &AddLabel(panel, "WinRuneCount_Bonus", "+0", 48.0f, kInk,
                                              {200.0f, -20.0f}, {160.0f, 60.0f});
    controller.DoubleBtn = &AddTextButton(panel, "DoubleRune", "DOUBLE", "ui/button_accent.svg",
                                          {0.0f, -115.0f}, controller, "OnClick_DoubleRune");
    AddIconButton(panel, "Restart", "ui/restart.svg", {-330.0f, -255.0f}, controller,
                  "OnClick_Restart");
    AddTextButton(panel, "NextLevel", "nextLevel", "ui/button.svg", {0.0f, -255.0f}, controller,
                  "OnClick_NextLevel");
    AddIconButton(panel, "ToLevels", "ui/map.svg", {330.0f, -255.0f}, controller,
                  "OnClick_ToLevels");
}

void AddLoseWindow(Object& canvas, GameController& controller) {
    Object& panel = AddWindow(canvas, "LoseWindow", "YouLose");
    controller.LoseWindow = panel.parent();
    AddTextButton(panel, "Restart", "restart", "ui/button_accent.svg", {0.0f, 80.0f}, controller,
                  "OnClick_Restart");
    AddTextButton(panel, "ToLevels", "map", "ui/button.svg", {0.0f, -70.0f}, controller,
                  "OnClick_ToLevels");
    AddIconButton(panel, "ToMainMenu", "ui/home.svg", {0.0f, -220.0f}, controller,
                  "OnClick_ToMainMenu");
}

void AddOfferWindow(Object& canvas, GameController& controller) {
    Object& panel = AddWindow(canvas, "ADSWindow", "");
    controller.ADSWindow = panel.parent();
    // The game stands frozen behind the offer: dimmed, as behind the win and lose windows.
    panel.parent()->GetComponent<platform::Image>()->SetColor(kDim);
    controller.DoubleADStxt =
        &AddLabel(panel, "DoubleADStxt", "", 56.0f, kInk, {0.0f, 80.0f}, {880.0f, 300.0f});
    controller.DoubleADStxt->SetWrap(true);
    AddTextButton(panel, "YesADS", "yes", "ui/button_accent.svg", {-230.0f, -200.0f}, controller,
                  "OnClick_YesADS");
    AddTextButton(panel, "NoADS", "no2", "ui/button.svg", {230.0f, -200.0f}, controller,
                  "OnClick_NoADS");
}

void AddLoadingWindow(Object& canvas, GameController& controller) {
    Object& cover = AddCover(canvas, "LoadingWindow", Color::Grey(0.12f));
    AddText(cover, "Text", "loading", 72.0f, kPaper, {}, {900.0f, 120.0f});
    controller.LoadingWindow = &cover;
}

GameController& AddController(Object& canvas, Engine& engine) {
    Object& object = canvas.CreateChild("GameController");
    Stretch(object);
    auto& controller = object.AddComponent<GameController>();
    controller.RateWindow = engine.templates().Load(kRateTemplatePath);
    controller.StarOn = kStarOn;
    controller.StarOff = kStarOff;
    controller.avoidEnemyTarget = LevelTargets(engine);
    controller.Characters = HeroTemplates(engine);
    return controller;
}

// The rating prompt is made as a child of the controller's object and must draw over every
// window, so that object goes to the end of the canvas.
void MoveToEnd(Object& child) {
    Object* parent = child.parent();
    child.SetParent(nullptr);
    child.SetParent(parent);
}

}  // namespace

void BuildGameScreen(Engine& engine) {
    Object& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<platform::Canvas>();
    GameController& controller = AddController(canvas, engine);

    // The rest of the canvas in drawing order: HUD, tutorial, countdowns, end cover, windows.
    Object& bannerSpace = AddRect(canvas, "BannerSpace", kBottomCentre, {}, kBannerSpace);
    RectTransform::Of(bannerSpace).SetPivot({0.5f, 0.0f});
    platform::Scrollbar& scrollbar = AddGradientScrollbar(canvas);
    scrollbar.onValueChanged().AddBinding(controller, "OnValueChanged_Scrollbar");
    controller.GradientScrollbar = &scrollbar;
    AddStars(canvas, controller);
    AddRuneCounter(canvas, controller);
    AddProgress(canvas, controller);
    Place(AddIconButton(canvas, "Pause", "ui/pause.svg", {}, controller, "OnClick_Pause")
              .gameObject(),
          kTopRight, {-90.0f, -80.0f}, kRoundButton);
    LevelContentManagerRefs refs = AddTutorial(canvas);
    refs.GradientScrollbar = scrollbar;
    controller.StartDelayTimer = &AddCountdown(canvas, "StartDelayTimer");
    controller.ASDReturnDelayTimer = &AddCountdown(canvas, "ASDReturnDelayTimer");
    controller.imageColor = &AddCover(canvas, "imageColor", kDim);
    AddPauseWindow(canvas, controller);
    AddWinWindow(canvas, controller);
    AddLoseWindow(canvas, controller);
    AddOfferWindow(canvas, controller);
    AddLoadingWindow(canvas, controller);
    MoveToEnd(controller.gameObject());

    AddCamera(engine);
    controller.BG = &AddBackdrop(engine);
    AddBackdropLayer(engine, "Clouds", "backdrop/clouds.svg", {10.0f, 2.0f}, 3.2f, kCloudsOrder,
                     0.22f, 0.4f);
    AddBackdropLayer(engine, "Hills", "backdrop/hills.svg", {8.0f, 5.0f}, -4.5f, kHillsOrder, 0.16f,
                     1.0f);
    controller.CharacterPoint = &AddCharacterPoint(engine);
    BuildLevelContent(engine, refs);
    AddSoundManager(engine);
    // The ad manager of the first screen lives on; a second one would reset the click counter
    // at every level and no interstitial would ever come from here. One is made only when the
    // game starts on this screen.
    if (engine.FindObjectOfType<ADS>() == nullptr) {
        AddAdManager(engine);
    }
    AddScreenFocusOrders(engine, "Game");
}
