#pragma once
// The look the three menu screens share: the grey backdrop and canvas, buttons captioned from
// the text table, the rune-for-ad offer window, the rune total and the loading cover.

#include <string>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "scenes/template_parts.h"

class RuneOfferScreen;

namespace platform {
class Button;
class Component;
class Engine;
class Label;
}  // namespace platform

namespace menu_widgets {

inline constexpr platform::Color kInk = platform::Color::Grey(0.23f);
inline constexpr platform::Color kPaper = platform::Color::Grey(0.96f);
inline constexpr platform::Vector2 kTextButton{460.0f, 130.0f};
// A caption keeps to a button's face under its highlight band (the art's top 27 %) and off its
// bottom edge; one that needs two lines there is drawn smaller (CaptionFit).
inline constexpr float kCaptionTop = 0.28f;
inline constexpr float kCaptionBottom = 0.08f;
// The caption's box on a button `button` large, `sides` narrower than it, and its offset.
platform::Vector2 CaptionBox(platform::Vector2 button, float sides);
platform::Vector2 CaptionOffset(platform::Vector2 button);
inline constexpr platform::Vector2 kRoundButton{130.0f, 130.0f};

// Anchor points of the canvas (1920×1080 reference; wider or 4:3 windows move the edges).
inline constexpr platform::Vector2 kCentre{0.5f, 0.5f};
inline constexpr platform::Vector2 kTopLeft{0.0f, 1.0f};
inline constexpr platform::Vector2 kTopCentre{0.5f, 1.0f};
inline constexpr platform::Vector2 kTopRight{1.0f, 1.0f};
inline constexpr platform::Vector2 kBottomLeft{0.0f, 0.0f};
inline constexpr platform::Vector2 kBottomCentre{0.5f, 0.0f};
inline constexpr platform::Vector2 kBottomRight{1.0f, 0.0f};

// Where a control sits: `offset` canvas units from `anchor`.
struct Spot {
    platform::Vector2 anchor = kCentre;
    platform::Vector2 offset;
};

enum class ButtonLook { Plain = 0, Accent = 1 };

// The grey field with its quiet clouds and hills in the world, the "SoundManager" that plays
// the clicks, and the screen's "Canvas" over them. Returns the canvas.
platform::Object& BeginMenuScreen(platform::Engine& engine);

// The screen's controller on a stretched child of the canvas named after its class, so that
// `inspect` reaches it by that name.
template <class Controller>
Controller& AddController(platform::Object& canvas, std::string name) {
    platform::Object& object = canvas.CreateChild(std::move(name));
    template_parts::Stretch(object);
    return object.AddComponent<Controller>();
}

enum class Case { AsWritten = 0, Capitals = 1 };

// A label whose text comes from the table when the screen starts.
platform::Label& AddText(platform::Object& parent, std::string name, std::string key,
                         float fontSize, platform::Color color, platform::Vector2 offset,
                         platform::Vector2 size, Case textCase = Case::Capitals);

// A button named after its handler, captioned with the text of `textKey`, bound to `handler`
// of `owner`.
platform::Button& AddMenuButton(platform::Object& parent, std::string name, std::string textKey,
                                Spot spot, platform::Component& owner, std::string handler,
                                ButtonLook look = ButtonLook::Plain,
                                platform::Vector2 size = kTextButton);

// A round button drawn with `art`, bound to `handler` of `owner`.
platform::Button& AddIconButton(platform::Object& parent, std::string name, std::string art,
                                Spot spot, platform::Component& owner, std::string handler,
                                platform::Vector2 size = kRoundButton);

// The offer window's open button "OpenADSWindow" at `openButton`, and the hidden "ADSWindow"
// with "ADSText", "SoulCount", "YesShowADS", "NoShowADS" and "CloseADSWindow", wired to
// `owner`. Call after the screen's other controls, so that the window draws over them.
void AddOfferWindow(platform::Object& canvas, RuneOfferScreen& owner, Spot openButton);

// A rune icon with the player's rune total beside it; the label is named `name`.
platform::Label& AddRuneTotal(platform::Object& parent, std::string name, Spot spot);

// The hidden full-screen "LoadingWindow" cover; last on the canvas, over everything.
platform::Object& AddLoadingWindow(platform::Object& canvas);

}  // namespace menu_widgets
