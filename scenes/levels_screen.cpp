#include "scenes/levels_screen.h"

#include <string>

#include "ads/ads.h"
#include "frontend/levels_manager.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/world/particle_effect.h"
#include "scenes/focus_orders.h"
#include "scenes/menu_widgets.h"
#include "scenes/template_parts.h"
#include "state/variables.h"

namespace {

using platform::Color;
using platform::Object;
using platform::Vector2;
using template_parts::AddImage;
using template_parts::AddLabel;
using template_parts::Place;

// Two rows of six: the widest grid that fits a 4:3 window and the shortest for 21:9.
constexpr int kColumns = 6;
constexpr float kColumnPitch = 250.0f;
constexpr float kRowPitch = 280.0f;
// The grid sits a little high, so the stars of the lower row clear the bottom buttons.
constexpr float kGridRaise = 20.0f;
constexpr Vector2 kLevelSize{180.0f, 180.0f};
constexpr Vector2 kStarSize{56.0f, 56.0f};
constexpr float kStarPitch = 62.0f;
constexpr float kStarRowBelow = 120.0f;
constexpr int kStarsPerLevel = 3;
constexpr Vector2 kInfinitySize{300.0f, 130.0f};
constexpr Vector2 kBackSize{320.0f, 110.0f};
constexpr Vector2 kTitleSize{560.0f, 120.0f};
constexpr float kRuneTotalFont = 58.0f;
constexpr int kWindowCanvasOrder = 1;

const platform::Sprite kLevelLocked{"levels/level_locked.svg", kLevelSize};
const platform::Sprite kLevelDone{"levels/level_done.svg", kLevelSize};
const platform::Sprite kLevelNext{"levels/level_next.svg", kLevelSize};
const platform::Sprite kBossLevelNext{"levels/level_boss_next.svg", kLevelSize};
const platform::Sprite kStarOn{"ui/star_on.svg", kStarSize};
const platform::Sprite kStarOff{"ui/star_off.svg", kStarSize};

Vector2 LevelOffset(int level) {
    const int column = level % kColumns;
    const int row = level / kColumns;
    return {(static_cast<float>(column) - (kColumns - 1) * 0.5f) * kColumnPitch,
            kGridRaise + kRowPitch * 0.5f - static_cast<float>(row) * kRowPitch};
}

// A burst of small stars out of a won level's star row when the map opens; from the row, so
// that the level's number stays readable while the burst is dense.
void AddWinEffect(Object& button) {
    Object& object = button.CreateChild("WinEffect");
    Place(object, menu_widgets::kCentre, {0.0f, -kStarRowBelow}, {});
    auto& effect = object.AddComponent<platform::ParticleEffect>();
    effect.SetSprite(kStarOn);
    effect.SetCount(8);
    effect.SetLifetime(1.1f);
    effect.SetSpeedRange(120.0f, 260.0f);
    effect.SetGravity({0.0f, -300.0f});
    effect.SetStartSize(26.0f);
    effect.SetStartColor(Color::White());
}

// A level button: its number (up and left of the middle, clear of the locked picture's lock in
// the lower right corner even with two digits), the group of its three star pictures under it,
// and its effect.
void AddLevelButton(Object& canvas, int level, LevelsManager& manager) {
    platform::Button& button =
        template_parts::AddButton(canvas, "LoadLevel" + std::to_string(level), kLevelLocked.art,
                                  LevelOffset(level), kLevelSize);
    button.onClick().AddBinding(manager, "OnClick_LoadLevel", platform::HandlerArg{level});
    Object& object = button.gameObject();
    platform::Label& number = AddLabel(object, "Number", std::to_string(level + 1), 80.0f,
                                       Color::White(), {-10.0f, 14.0f}, {150.0f, 110.0f});
    number.SetBold(true);
    number.SetRaycastTarget(false);

    Object& group = object.CreateChild("Stars");
    Place(group, menu_widgets::kCentre, {0.0f, -kStarRowBelow},
          {kStarPitch * kStarsPerLevel, kStarSize.y});
    for (int i = 0; i < kStarsPerLevel; ++i) {
        AddImage(group, "Star" + std::to_string(i), kStarOff.art, Color::White(),
                 {(static_cast<float>(i) - 1.0f) * kStarPitch, 0.0f}, kStarSize)
            .SetRaycastTarget(false);
    }
    manager._LevelStars.emplace_back(group);
    AddWinEffect(object);
}

LevelsManager& AddManager(Object& canvas) {
    auto& manager = menu_widgets::AddController<LevelsManager>(canvas, "LevelsManager");
    manager.starOn = kStarOn;
    manager.LevelDoneSprt = kLevelDone;
    manager.LevelCurrentSprt = kLevelNext;
    manager.bossLevelCurrentSprt = kBossLevelNext;
    return manager;
}

void AddTopBar(Object& canvas, LevelsManager& manager) {
    menu_widgets::AddMenuButton(canvas, "Back", "back", {menu_widgets::kTopLeft, {200.0f, -90.0f}},
                                manager, "OnClick_Back", menu_widgets::ButtonLook::Plain,
                                kBackSize);
    platform::Label& title = menu_widgets::AddText(canvas, "Title", "WORLDMAP", 68.0f,
                                                   menu_widgets::kPaper, {}, kTitleSize);
    title.SetBold(true);
    Place(title.gameObject(), menu_widgets::kTopCentre, {0.0f, -90.0f}, kTitleSize);
    platform::Label& runes = menu_widgets::AddRuneTotal(
        canvas, "RuneCountTxt", {menu_widgets::kTopRight, {-345.0f, -90.0f}});
    // Five digits fit: a long-time player's total.
    runes.SetFontSize(kRuneTotalFont);
    manager.RuneCountTxt = runes;
}

void AddBottomBar(Object& canvas, LevelsManager& manager) {
    menu_widgets::AddIconButton(canvas, "ChooseCharacters", "levels/characters.svg",
                                {menu_widgets::kBottomLeft, {110.0f, 100.0f}}, manager,
                                "OnClick_ChooseCharacters");
    platform::Button& infinity = menu_widgets::AddIconButton(
        canvas, "InfinityLvlButton", "levels/infinity.svg",
        {menu_widgets::kBottomCentre, {0.0f, 100.0f}}, manager, "OnClick_Infinity", kInfinitySize);
    infinity.gameObject().SetActive(false);
    manager.InfinityLvlButton = infinity.gameObject();
}

}  // namespace

void BuildLevelsScreen(platform::Engine& engine) {
    Object& canvas = menu_widgets::BeginMenuScreen(engine);
    LevelsManager& manager = AddManager(canvas);
    AddTopBar(canvas, manager);
    for (int level = 0; level < Variables::LevelsMax; ++level) {
        AddLevelButton(canvas, level, manager);
    }
    AddBottomBar(canvas, manager);
    // The windows have a canvas of their own over the map's: a canvas draws its effects after
    // its pictures, and a won level's burst must stay under an open window.
    Object& windows = engine.CreateObject("WindowCanvas");
    windows.AddComponent<platform::Canvas>().SetSortingOrder(kWindowCanvasOrder);
    menu_widgets::AddOfferWindow(windows, manager, {menu_widgets::kTopRight, {-95.0f, -90.0f}});
    manager.LoadingWindow = menu_widgets::AddLoadingWindow(windows);
    // The first screen's ad manager lives on and keeps the click count; one is made here only
    // when the game starts on the map.
    if (engine.FindObjectOfType<ADS>() == nullptr) {
        AddAdManager(engine);
    }
    AddScreenFocusOrders(engine, "Levels");
}
