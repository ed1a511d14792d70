/*
 * Builds two bare menu screens, a level grid and a page with just a way back, whose presses are
 * handled by a MenuStandIn component on the canvas. Each builder starts with BeginScreen, then
 * adds buttons and binds them to handlers by name. The handlers pass the chosen level on through
 * the static Variables and leave by ChangeScreen. The click count in ADS is static too, so it
 * rises even when no ad manager exists.
 */
#include "content/screens/menu_stand_in.h"

#include <string>

#include "ads/ads.h"
#include "content/templates/template_parts.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "state/variables.h"

namespace {

using platform::Color;
using platform::Engine;
using platform::Object;
using platform::Vector2;

constexpr Color kBackground{0.16f, 0.16f, 0.18f, 1.0f};
constexpr Color kText{0.95f, 0.95f, 0.95f, 1.0f};
constexpr Vector2 kButtonSize{360.0f, 120.0f};

struct Screen {
    Object& canvas;
    MenuStandIn& menu;
};

Screen BeginScreen(Engine& engine, const std::string& title) {
    Object& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<platform::Canvas>();
    template_parts::Stretch(canvas);
    auto& menu = canvas.AddComponent<MenuStandIn>();
    template_parts::AddImage(canvas, "Background", "", kBackground, {0.0f, 0.0f},
                             {1920.0f, 1080.0f});
    template_parts::AddLabel(canvas, "Title", title, 96.0f, kText, {0.0f, 360.0f},
                             {1600.0f, 160.0f});
    return {canvas, menu};
}

// A button named after its handler, with a caption of its own.
platform::Button& AddMenuButton(Screen& screen, std::string name, const std::string& caption,
                                Vector2 offset) {
    platform::Button& button = template_parts::AddButton(screen.canvas, std::move(name),
                                                         "ui/button.svg", offset, kButtonSize);
    template_parts::AddLabel(button.gameObject(), "Caption", caption, 48.0f, kText, {0.0f, 0.0f},
                             kButtonSize);
    return button;
}

}  // namespace

void MenuStandIn::ChangeScreen(const std::string& screenName) {
    if (ADS* ads = engine().FindObjectOfType<ADS>()) {
        ads->ShowInterstitialAndLoadScene(screenName);
        // The ad manager has taken over the load along with the ad; falling through would request
        // the same screen a second time.
        return;
    }
    engine().screens().LoadAsync(screenName);
}

void MenuStandIn::OnClick_LoadLevel(int level) {
    Variables::CurrentLevel = level;
    // Cleared because an earlier endless run may have left it set. Both variables are written
    // before the screen change, so they are in place when the play screen loads.
    Variables::InfinityLvl = false;
    ADS::countADS += 1;
    ChangeScreen("Game");
}

void MenuStandIn::OnClick_Back() {
    // The || binds tighter than the ?:, so the level map leads to StartScreen whatever
    // BackScreenName holds. Elsewhere a BackScreenName of "Game" leads to Game, and an empty one
    // falls back to StartScreen.
    const bool onLevelMap = engine().screens().currentName() == "Levels";
    const std::string target = onLevelMap || Variables::BackScreenName.empty()
                                   ? std::string("StartScreen")
                                   : Variables::BackScreenName;
    ChangeScreen(target);
    // Raised after the change is requested, whereas OnClick_LoadLevel raises it before, so during
    // this call the count does not yet include the press.
    ADS::countADS += 1;
}

const platform::HandlerTable& MenuStandIn::Handlers() const {
    // Built once, on first use, and shared by all instances. The names here must match the strings
    // the builders pass to AddBinding.
    static const platform::HandlerTable table(
        "MenuStandIn", {platform::Handler("OnClick_LoadLevel", &MenuStandIn::OnClick_LoadLevel),
                        platform::Handler("OnClick_Back", &MenuStandIn::OnClick_Back)});
    return table;
}

void BuildLevelsStandIn(Engine& engine) {
    Screen screen = BeginScreen(engine, "Levels");
    constexpr int kColumns = 4;
    for (int level = 0; level < Variables::LevelsMax; ++level) {
        // Subtracting 1.5 centres the four columns. Level 5 is column 1, row 1: x = -0.5 * 400 =
        // -200 and y = 140 - 170 = -30. Twelve levels end at y = -200; a fourth row, at -370,
        // would run into the Back button.
        const float x = (static_cast<float>(level % kColumns) - 1.5f) * 400.0f;
        const float y = 140.0f - static_cast<float>(level / kColumns) * 170.0f;
        AddMenuButton(screen, "LoadLevel" + std::to_string(level), std::to_string(level + 1),
                      {x, y})
            .onClick()
            .AddBinding(screen.menu, "OnClick_LoadLevel", platform::HandlerArg{level});
    }
    AddMenuButton(screen, "Back", "Back", {-760.0f, -420.0f})
        .onClick()
        .AddBinding(screen.menu, "OnClick_Back");
}

void BuildChooseStandIn(Engine& engine) {
    Screen screen = BeginScreen(engine, "Heroes");
    AddMenuButton(screen, "Back", "Back", {-760.0f, -420.0f})
        .onClick()
        .AddBinding(screen.menu, "OnClick_Back");
}
