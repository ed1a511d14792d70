/*
 * Builds the object tree of the "Choose" scene and connects it to one ChooseManager. The canvas
 * and the manager come first; the helpers then add the strip, the texts and the buttons, store
 * references to them in the manager, and bind clicks and drags to its methods by name. A hero's
 * index is the shared key: prices, stand pictures, slots and hero templates all follow the same
 * numbering. Prices come from JSON, and bad entries are logged and replaced by a default rather
 * than stopping the build. Focus orders are attached last because they look up finished objects by
 * path.
 */
#include "scenes/choose_screen.h"

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "frontend/choose_manager.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/drag_events.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/world/animator.h"
#include "platform/world/transform.h"
#include "scenes/choose_hero_slot.h"
#include "scenes/focus_orders.h"
#include "scenes/hero_templates.h"
#include "scenes/menu_widgets.h"
#include "scenes/template_parts.h"
#include "state/variables.h"

namespace {

using ChooseManagerHelper::PriceList;
using ChooseManagerHelper::PriceType;
using menu_widgets::kCentre;
using menu_widgets::kPaper;
using menu_widgets::kTopCentre;
using menu_widgets::kTopLeft;
using menu_widgets::kTopRight;
using platform::Color;
using platform::Engine;
using platform::Object;
using platform::RectTransform;
using platform::Vector2;
using template_parts::AddImage;
using template_parts::AddLabel;
using template_parts::Place;

constexpr Vector2 kBottomCentre{0.5f, 0.0f};
constexpr std::string_view kPriceData = "data/prices.json";

// The strip: one hero every kSlotSpacing canvas units; the content is wider than the viewport
// by nine spacings, so one page of 1/9 brings the next hero to the middle.
constexpr float kSlotSpacing = 520.0f;
constexpr Vector2 kSlotSize{300.0f, 360.0f};
constexpr float kStripHeight = 420.0f;
constexpr float kFeetY = -150.0f;  // from the strip's middle
constexpr Vector2 kStandSize{300.0f, 60.0f};
// Unfocused heroes step back to this scale; the pose change takes kPoseSeconds.
constexpr float kUnfocusedScale = 0.72f;
constexpr float kPoseSeconds = 0.25f;

constexpr Vector2 kMainButton{620.0f, 150.0f};
constexpr Vector2 kArrowButton{130.0f, 130.0f};
// Puts the arrows in the gap between heroes. An arrow covers 235 to 365 from the middle, while the
// focused slot ends at 150 and its neighbour, 520 away and shrunk to 216 wide, begins at 412.
constexpr float kArrowX = 300.0f;
constexpr Vector2 kBackButton{300.0f, 120.0f};
constexpr Color kGold{0.95f, 0.76f, 0.31f, 1.0f};

const platform::Sprite kBtnOn{"ui/button_accent.svg", kMainButton};
const platform::Sprite kBtnOff{"ui/button.svg", kMainButton};

// ---- Prices -------------------------------------------------------------------------------

std::optional<PriceType> ReadPriceType(const nlohmann::json& value) {
    // The match is exact, including case: "Rune" is accepted and "rune" is not. A string outside
    // this table gives nullopt, which makes ReadPrices keep the default for that hero.
    static const std::pair<std::string_view, PriceType> kNames[] = {{"ADS", PriceType::ADS},
                                                                    {"Rune", PriceType::Rune},
                                                                    {"Special", PriceType::Special},
                                                                    {"Stars", PriceType::Stars}};
    if (value.is_string()) {
        for (const auto& [name, type] : kNames) {
            if (value.get<std::string>() == name) {
                return type;
            }
        }
    }
    return std::nullopt;
}

// A hero whose entry is missing or broken costs nothing it could ever be bought with: Special.
std::vector<PriceList> ReadPrices(Engine& engine) {
    const std::optional<std::string> text = engine.assets().ReadText(kPriceData);
    // Parsing runs with exceptions off, so malformed text yields a discarded value instead of a
    // throw. That value is not an object, and so takes the same path as a missing file.
    const nlohmann::json data =
        text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    // data.end() stands for "no prices" in both cases, so the checks below can compare against one
    // marker.
    const auto prices = data.is_object() ? data.find("prices") : data.end();
    // Filled in advance to the full hero count, so every early return or skipped entry below still
    // leaves a valid price at that hero's index.
    std::vector<PriceList> out(static_cast<std::size_t>(Variables::CharactersMax),
                               PriceList{PriceType::Special, 0});
    // A list that is merely too short is logged but still used: with ten heroes and seven entries,
    // heroes 0 to 6 get their prices and 7 to 9 keep the default.
    if (prices == data.end() || !prices->is_array() ||
        prices->size() < static_cast<std::size_t>(Variables::CharactersMax)) {
        engine.log().Write("Prices " + std::string(kPriceData) + " do not cover every hero");
    }
    if (prices == data.end() || !prices->is_array()) {
        return out;
    }
    for (std::size_t i = 0; i < out.size() && i < prices->size(); ++i) {
        const nlohmann::json& entry = (*prices)[i];
        // The object test must come before value(), which throws on other JSON kinds. A missing
        // "priceType" becomes null, which ReadPriceType turns into nullopt.
        const std::optional<PriceType> type =
            entry.is_object() ? ReadPriceType(entry.value("priceType", nlohmann::json()))
                              : std::nullopt;
        const auto count = entry.is_object() ? entry.find("count") : entry.end();
        // Only a JSON integer passes as a count: 50 is taken, while 50.0 and "50" are logged and
        // skipped.
        if (!type || count == entry.end() || !count->is_number_integer()) {
            engine.log().Write("Price " + std::to_string(i) + " in " + std::string(kPriceData) +
                               " is left out");
            continue;
        }
        out[i] = {*type, count->get<int>()};
    }
    return out;
}

// ---- The strip ----------------------------------------------------------------------------

platform::AnimationTrack ScaleTrack(platform::AnimatedProperty axis, float from, float to) {
    platform::AnimationTrack track;
    track.property = axis;
    track.keys = {{0.0f, from}, {kPoseSeconds, to}};
    return track;
}

// Both axes get the same two keys, so the hero keeps its proportions throughout the change.
platform::AnimationState Pose(std::string name, float from, float to) {
    return {std::move(name),
            kPoseSeconds,
            false,
            {ScaleTrack(platform::AnimatedProperty::ScaleX, from, to),
             ScaleTrack(platform::AnimatedProperty::ScaleY, from, to)}};
}

// "Focus" and "Unfocus" step forward and back; a hero never yet in focus rests at the back.
void AddPoseAnimator(Object& slot, bool focusedFirst) {
    auto& animator = slot.AddComponent<platform::Animator>();
    animator.AddState(Pose("Focus", kUnfocusedScale, 1.0f));
    animator.AddState(Pose("Unfocus", 1.0f, kUnfocusedScale));
    // Holds one scale from start to end. Starting such a hero in "Unfocus" instead would show it
    // shrinking from full size as the screen opens.
    animator.AddState(Pose("Rest", kUnfocusedScale, kUnfocusedScale));
    // The current hero starts in "Focus" and so visibly grows from 0.72 to 1 when the screen
    // opens.
    animator.SetDefaultState(focusedFirst ? "Focus" : "Rest");
    // Neither transition leads to "Rest", so a slot that has left it moves only between "Focus"
    // and "Unfocus" afterwards.
    animator.AddTransition(platform::AnimatorTransition::OnBool("", "Focus", "ToDefault", true));
    animator.AddTransition(platform::AnimatorTransition::OnBool("", "Unfocus", "ToReverse", true));
}

Object& AddHeroSlot(Engine& engine, Object& content, Object& heroes, platform::Canvas& canvas,
                    int index, ChooseManager& manager) {
    // Slots are spread evenly about the content's middle. With ten heroes, index 0 lands at (0 -
    // 4.5) * 520 = -2340 and index 9 at +2340.
    Object& slot = content.CreateChild("HeroSlot" + std::to_string(index));
    RectTransform& rect = Place(
        slot, kCentre,
        {(static_cast<float>(index) - 0.5f * static_cast<float>(Variables::CharactersMax - 1)) *
             kSlotSpacing,
         kFeetY},
        kSlotSize);
    // Poses scale about the feet.
    rect.SetPivot({0.5f, 0.0f});
    // Reads the manager's current hero while the slot is being built, so that index has to be
    // settled before AddStrip runs.
    AddPoseAnimator(slot, index == manager.currentCharacterI);
    platform::Image& stand =
        AddImage(slot, "CharactersImg" + std::to_string(index), "choose/stand.svg", Color::White(),
                 {0.0f, -kStandSize.y * 0.3f}, kStandSize);
    stand.SetRaycastTarget(false);
    // Under the feet, which stand on the slot's bottom edge.
    Place(stand.gameObject(), {0.5f, 0.0f}, {0.0f, -kStandSize.y * 0.3f}, kStandSize);
    // Appended in the order of the slots, so position i in this list belongs to hero i. Adding
    // slots in another order would break that match.
    manager.CharactersImg.emplace_back(stand);

    // Ties the slot on the canvas to the hero in the world: the follower holds the stand picture,
    // the canvas and the hero copy, which lives under "Heroes" and not under the slot.
    auto& follower = slot.AddComponent<ChooseHeroSlot>();
    follower.Picture = stand;
    follower.Canvas = canvas;
    const std::string name = "vellor_" + std::to_string(index);
    // If the template does not load, Hero is left unset, and the slot with its stand still exists,
    // so the indices of the later heroes do not shift.
    if (const platform::Template* hero = engine.templates().Load(HeroTemplatePath(name))) {
        follower.Hero = engine.Instantiate(*hero, &heroes);
    }
    return slot;
}

void AddStrip(Engine& engine, Object& canvas, ChooseManager& manager) {
    Object& view = canvas.CreateChild("ScrollView");
    RectTransform& viewRect = RectTransform::Of(view);
    // The anchors span the full width and meet vertically, so a size delta of 0 means "as wide as
    // the canvas" while the height is exactly kStripHeight.
    viewRect.SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
    viewRect.SetSizeDelta({0.0f, kStripHeight});
    auto& scroll = view.AddComponent<platform::ScrollView>();
    scroll.SetVertical(false);
    manager._ScrollView = scroll;

    Object& content = view.CreateChild("Content");
    RectTransform& contentRect = RectTransform::Of(content);
    contentRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    // With the pivot on the left edge, the extra width grows to the right only, and the unscrolled
    // content starts level with the view.
    contentRect.SetPivot({0.0f, 0.5f});
    // In a view 1920 wide the content is 1920 + 9 * 520 = 6600 wide. Its middle is at 3300, so
    // slot 0 stands at 3300 - 2340 = 960, the middle of the view.
    contentRect.SetSizeDelta(
        {kSlotSpacing * static_cast<float>(Variables::CharactersMax - 1), 0.0f});
    scroll.SetContent(&contentRect);
    manager.Content = content;
    // Has to agree with the content width above, since one step must equal one slot spacing. Needs
    // at least two heroes, or the divisor is zero.
    manager.scrollStep = 1.0f / static_cast<float>(Variables::CharactersMax - 1);

    // The hero copies are world objects; their slots put them in place every frame.
    Object& heroes = engine.CreateObject("Heroes");
    platform::Transform::Of(heroes);
    // Dereferenced without a test: the canvas object passed in must already carry a Canvas
    // component.
    auto& canvasComponent = *canvas.GetComponent<platform::Canvas>();
    for (int i = 0; i < Variables::CharactersMax; ++i) {
        AddHeroSlot(engine, content, heroes, canvasComponent, i, manager);
    }

    // Over the strip: a drag anywhere on it pages, and the strip itself never slides freely.
    Object& area = canvas.CreateChild("DragArea");
    RectTransform& areaRect = RectTransform::Of(area);
    areaRect.SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
    areaRect.SetSizeDelta({0.0f, kStripHeight});
    // Practically invisible, yet it gives the pointer an image to land on across the whole strip.
    area.AddComponent<platform::Image>().SetColor(Color::White().WithAlpha(0.001f));
    auto& drag = area.AddComponent<platform::DragEvents>();
    // Handlers are bound by name, so renaming a method in the manager means changing the string
    // here too; the compiler does not connect the two.
    drag.onBeginDrag().AddBinding(manager, "OnDrag_Begin");
    drag.onEndDrag().AddBinding(manager, "OnDrag_End");
}

// ---- The main button ----------------------------------------------------------------------

// A count with its icon at its right; hidden with it.
platform::Label& AddPriceCount(Object& button, std::string name, std::string icon,
                               Vector2 iconSize) {
    platform::Label& count = AddLabel(button, std::move(name), "", 58.0f, Color::White(),
                                      {90.0f, 0.0f}, {160.0f, 110.0f});
    count.SetBold(true);
    count.SetAlignment(platform::TextAnchor::MiddleRight);
    AddImage(count.gameObject(), "Icon", std::move(icon), Color::White(), {130.0f, 0.0f}, iconSize)
        .SetRaycastTarget(false);
    // Starts hidden. The rune count and the video count share one spot on the button, so showing
    // both would draw them over each other.
    count.gameObject().SetActive(false);
    return count;
}

void AddMainButton(Object& canvas, ChooseManager& manager) {
    platform::Button& button =
        template_parts::AddButton(canvas, "Character", kBtnOff.art, {}, kMainButton);
    // Moves the button from the position AddButton gave it to the bottom edge, so its distance
    // from that edge stays the same on canvases of different height.
    Place(button.gameObject(), kBottomCentre, {0.0f, 110.0f}, kMainButton);
    button.onClick().AddBinding(manager, "OnClick_Character");
    Object& object = button.gameObject();
    manager.BntImage = object.GetComponent<platform::Image>();
    // Both looks have the size kMainButton, so swapping the sprite does not change the button's
    // dimensions.
    manager.BtnOn = kBtnOn;
    manager.BtnOff = kBtnOff;
    manager.BntText =
        AddLabel(object, "BntText", "", 52.0f, Color::White(), {}, {kMainButton.x - 60.0f, 120.0f});
    manager.BntText->SetBold(true);
    // The price row is laid out from the button's middle: caption -280 to 0, count 10 to 170, then
    // the rune icon 180 to 260, within the half width of 310.
    manager.PriceText = menu_widgets::AddText(object, "PriceText", "PRICE", 42.0f, Color::White(),
                                              {-140.0f, 0.0f}, {280.0f, 100.0f});
    // Left-aligned, so that the longer Russian caption keeps clear of the count.
    manager.PriceText->SetAlignment(platform::TextAnchor::MiddleLeft);
    manager.BntRUNEText = AddPriceCount(object, "BntRUNEText", "ui/rune.svg", {80.0f, 80.0f});
    manager.BntADSText = AddPriceCount(object, "BntADSText", "choose/video.svg", {90.0f, 72.0f});
}

void AddTexts(Object& canvas, ChooseManager& manager) {
    manager.CharacterName =
        AddLabel(canvas, "CharacterName", "", 76.0f, kPaper, {}, {1300.0f, 100.0f});
    manager.CharacterName->SetBold(true);
    Place(manager.CharacterName->gameObject(), kTopCentre, {0.0f, -200.0f}, {1300.0f, 100.0f});
    // Sits just below the stand of the focused hero. The stand's lower edge is at -150 - 18 - 30 =
    // -198, and this label, centred at -235 and 70 high, begins at -200.
    manager.DescriptionText = AddLabel(canvas, "DescriptionText", "", 46.0f, kGold,
                                       {0.0f, kFeetY - 85.0f}, {1300.0f, 70.0f});
    manager.DescriptionText->SetBold(true);
}

}  // namespace

void BuildChooseScreen(Engine& engine) {
    Object& canvas = menu_widgets::BeginMenuScreen(engine);
    auto& manager = menu_widgets::AddController<ChooseManager>(canvas, "ChooseManager");
    // Holds one entry per hero whatever the file contains, so it can be indexed by hero number.
    manager._PriceList = ReadPrices(engine);
    AddStrip(engine, canvas, manager);
    AddTexts(canvas, manager);
    AddMainButton(canvas, manager);
    menu_widgets::AddIconButton(canvas, "Left", "choose/arrow_left.svg",
                                {kCentre, {-kArrowX, 0.0f}}, manager, "OnClick_Left", kArrowButton);
    menu_widgets::AddIconButton(canvas, "Right", "choose/arrow_right.svg",
                                {kCentre, {kArrowX, 0.0f}}, manager, "OnClick_Right", kArrowButton);
    menu_widgets::AddMenuButton(canvas, "Back", "back", {kTopLeft, {190.0f, -90.0f}}, manager,
                                "OnClick_Back", menu_widgets::ButtonLook::Plain, kBackButton);
    manager.RuneCountTxt =
        menu_widgets::AddRuneTotal(canvas, "RuneCountTxt", {kTopRight, {-420.0f, -90.0f}});
    menu_widgets::AddOfferWindow(canvas, manager, {kTopRight, {-110.0f, -90.0f}});
    manager.LoadingWindow = menu_widgets::AddLoadingWindow(canvas);
    // Stays last: the orders go on "Canvas" and "Canvas/ADSWindow", and an object that does not
    // exist yet would only be logged and left without an order.
    AddScreenFocusOrders(engine, "Choose");
}
