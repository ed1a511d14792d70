#include "content/screens/game_screen.h"

#include <string>

#include "content/templates/hero_templates.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scrollbar.h"
#include "platform/world/audio_source.h"
#include "platform/world/sprite_renderer.h"
#include "platform/world/transform.h"
#include "play/game_controller.h"
#include "play/sound_manager.h"
#include "play/sprite_tiling.h"

namespace {

using platform::Color;
using platform::Engine;
using platform::Object;
using platform::RectTransform;
using platform::Vector2;

// The field: the camera is 10 units high at (0, 0), 17.8 wide on a 16:9 window.
constexpr float kGroundY = -3.82f;  // top of the hills layer's ground band
constexpr Vector2 kCharacterPoint{-6.0f, kGroundY};
// Wide enough for any landscape window; the tiled layers only ever grow.
constexpr float kFieldWidth = 40.0f;

// Sorting orders: the backdrop at the back, its layers over it, the hero's parts above 20.
constexpr int kBackdropOrder = -100;
constexpr int kCloudsOrder = -90;
constexpr int kHillsOrder = -80;

constexpr Vector2 kScrollbarSize{1400.0f, 90.0f};
constexpr float kScrollbarBottom = 36.0f;

// A white layer drawn tiled and widened every frame; its faint opacity keeps it low in contrast
// whatever the grey of the field.
void AddBackdropLayer(Engine& engine, std::string name, std::string art, Vector2 tile, float y,
                      int order, float opacity, float tilingSpeed) {
    Object& layer = engine.CreateObject(std::move(name));
    platform::Transform::Of(layer).SetLocalPosition({0.0f, y});
    auto& renderer =
        layer.AddComponent<platform::SpriteRenderer>(platform::Sprite{std::move(art), tile});
    renderer.SetDrawMode(platform::SpriteDrawMode::Tiled);
    renderer.SetSize({kFieldWidth, tile.y});
    renderer.SetColor(Color::White().WithAlpha(opacity));
    renderer.SetSortingOrder(order);
    layer.AddComponent<SpriteTiling>().tilingSpeed = tilingSpeed;
}

platform::SpriteRenderer& AddBackdrop(Engine& engine) {
    Object& bg = engine.CreateObject("BG");
    platform::Transform::Of(bg);
    auto& renderer = bg.AddComponent<platform::SpriteRenderer>(
        platform::Sprite{"backdrop/bg.svg", {kFieldWidth, 10.0f}});
    // White over the black clear colour: its opacity reads as the field's grey.
    renderer.SetColor(Color::White().WithAlpha(GameController::gradientValue));
    renderer.SetSortingOrder(kBackdropOrder);
    return renderer;
}

void AddHero(Engine& engine) {
    Object& point = engine.CreateObject("CharacterPoint");
    platform::Transform::Of(point).SetLocalPosition(kCharacterPoint);
    const platform::Template* hero = engine.templates().Load(HeroTemplatePath("vellor_0"));
    if (hero == nullptr) {
        return;
    }
    Object& copy = engine.Instantiate(*hero);
    platform::Transform::Of(copy).SetLocalPosition(kCharacterPoint);
}

// Horizontal, across the bottom; the track shows the run from black to white.
platform::Scrollbar& AddGradientScrollbar(Object& canvas) {
    Object& bar = canvas.CreateChild("GradientScrollbar");
    RectTransform& rect = RectTransform::Of(bar);
    rect.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    rect.SetPivot({0.5f, 0.0f});
    rect.SetAnchoredPosition({0.0f, kScrollbarBottom});
    rect.SetSizeDelta(kScrollbarSize);
    bar.AddComponent<platform::Image>(platform::Sprite{"game/scrollbar_track.svg", kScrollbarSize});

    // The handle's centre reaches the rounded ends of the track, not past them.
    Object& area = bar.CreateChild("SlidingArea");
    RectTransform& areaRect = RectTransform::Of(area);
    areaRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    areaRect.SetSizeDelta({-kScrollbarSize.y, 0.0f});
    Object& handle = area.CreateChild("Handle");
    RectTransform& handleRect = RectTransform::Of(handle);
    handleRect.SetSizeDelta({});
    auto& handleImage = handle.AddComponent<platform::Image>(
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
    // Until the level flow starts the music from the controller's start step.
    sound.Invoke("PlayMusic", 0.0f);
}

}  // namespace

void BuildGameScreen(Engine& engine) {
    Object& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<platform::Canvas>();

    auto& controller = engine.CreateObject("GameController").AddComponent<GameController>();
    controller.BG = &AddBackdrop(engine);
    AddBackdropLayer(engine, "Clouds", "backdrop/clouds.svg", {10.0f, 2.0f}, 3.2f, kCloudsOrder,
                     0.22f, 0.4f);
    AddBackdropLayer(engine, "Hills", "backdrop/hills.svg", {8.0f, 3.0f}, -3.5f, kHillsOrder, 0.16f,
                     1.0f);
    AddHero(engine);

    platform::Scrollbar& scrollbar = AddGradientScrollbar(canvas);
    scrollbar.onValueChanged().AddBinding(controller, "OnValueChanged_Scrollbar");
    controller.GradientScrollbar = &scrollbar;

    AddSoundManager(engine);
}
