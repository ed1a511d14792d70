/*
 * Builds the rating prompt: a dimmed root that carries the Rate component, the question and
 * feedback windows under one "Windows" child, and the thanks window directly under the root. Rate
 * is added and given its star art before the windows, because each builder stores its window in
 * that component and binds its buttons to it. The bindings name their handlers as strings, so
 * those names have to match the ones Rate answers to. The question window alone is left active;
 * the other two are built hidden.
 */
#include "scenes/rate_template.h"

#include <string>

#include "common/localized_text.h"
#include "frontend/rate.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/label.h"
#include "scenes/focus_orders.h"
#include "scenes/template_parts.h"

namespace {

using platform::Color;
using platform::Object;
using platform::Vector2;
using template_parts::AddButton;
using template_parts::AddImage;
using template_parts::AddLabel;

constexpr Color kDim{0.0f, 0.0f, 0.0f, 0.6f};
constexpr Color kInk = Color::Grey(0.15f);
constexpr Color kFaintInk = Color::Grey(0.55f);
constexpr Vector2 kWindowSize{960.0f, 560.0f};
constexpr Vector2 kStarSize{130.0f, 130.0f};
// Centre to centre: stars 130 wide leave gaps of 30, and the row of five takes 4 * 160 + 130 = 770
// of the window's 960.
constexpr float kStarStep = 160.0f;
constexpr int kStarCount = 5;

// A label whose text comes from the table when the prompt starts.
platform::Label& AddText(Object& parent, std::string name, std::string key, float fontSize,
                         Color color, Vector2 offset, Vector2 size) {
    platform::Label& label = AddLabel(parent, std::move(name), "", fontSize, color, offset, size);
    label.gameObject().AddComponent<LocalizedText>().key = std::move(key);
    return label;
}

Object& AddWindow(Object& parent, std::string name, Vector2 size) {
    return AddImage(parent, std::move(name), "rate/window.svg", Color::White(), {}, size)
        .gameObject();
}

// The centre sits 50 in from the right and top edges, so the 80-unit button keeps a margin of 10.
// For the 960 by 560 window that is {430, 230}.
void AddCloseButton(Object& window, Rate& rate, Vector2 windowSize) {
    AddButton(window, "Destroy", "rate/close.svg",
              {windowSize.x * 0.5f - 50.0f, windowSize.y * 0.5f - 50.0f}, {80.0f, 80.0f})
        .onClick()
        .AddBinding(rate, "OnClick_Destroy");
}

platform::Button& AddTextButton(Object& window, std::string name, std::string key, Vector2 offset) {
    platform::Button& button =
        AddButton(window, std::move(name), "rate/button.svg", offset, {380.0f, 110.0f});
    AddText(button.gameObject(), "Text", std::move(key), 44.0f, Color::White(), {},
            {360.0f, 100.0f});
    return button;
}

void BuildQuestion(Object& windows, Rate& rate) {
    Object& window = AddWindow(windows, "SmallWindow", kWindowSize);
    rate.SmallWindow = &window;
    AddText(window, "Title", "rate1", 56.0f, kInk, {0.0f, 170.0f}, {860.0f, 100.0f});
    for (int i = 0; i < kStarCount; ++i) {
        // Centres the row on the window: the middle index, 2, lands on 0, and the five stars stand
        // at -320, -160, 0, 160 and 320.
        const float x = (static_cast<float>(i) - (kStarCount - 1) * 0.5f) * kStarStep;
        platform::Button& star = AddButton(window, "Star" + std::to_string(i), rate.StarEmpty.art,
                                           {x, 10.0f}, kStarSize);
        // The handler receives the zero-based index, 0 to 4. Pictures are pushed in the same
        // order, so that index also finds the star's picture in Stars.
        star.onClick().AddBinding(rate, "OnClick_Star", i);
        rate.Stars.push_back(star.gameObject().GetComponent<platform::Image>());
    }
    AddTextButton(window, "No", "later", {0.0f, -190.0f}).onClick().AddBinding(rate, "OnClick_No");
    AddCloseButton(window, rate, kWindowSize);
}

void BuildFeedback(Object& windows, Rate& rate) {
    Object& window = AddWindow(windows, "BigWindow", kWindowSize);
    rate.BigWindow = &window;
    AddText(window, "Title", "rate2", 48.0f, kInk, {0.0f, 190.0f}, {860.0f, 100.0f});

    platform::Image& box = AddImage(window, "Comment", "rate/field.svg", Color::White(),
                                    {0.0f, 20.0f}, {820.0f, 180.0f});
    auto& field = box.gameObject().AddComponent<platform::InputField>();
    field.SetCharacterLimit(500);
    field.SetPlaceholder(&AddText(box.gameObject(), "Placeholder", "сomment", 40.0f, kFaintInk, {},
                                  {780.0f, 160.0f}));
    // A plain label instead of AddText, since this one holds what the player types and must not be
    // filled from the table. It shares the placeholder's box, 20 inside the frame at the left and
    // right.
    field.SetTextComponent(
        &AddLabel(box.gameObject(), "Text", "", 40.0f, kInk, {}, {780.0f, 160.0f}));

    AddTextButton(window, "Send", "send", {0.0f, -190.0f})
        .onClick()
        .AddBinding(rate, "OnClick_Send");
    AddCloseButton(window, rate, kWindowSize);
    window.SetActive(false);
}

// Parented to the root, so it does not depend on "Windows" being active.
void BuildThanks(Object& root, Rate& rate) {
    constexpr Vector2 size{800.0f, 400.0f};
    Object& window = AddWindow(root, "ThanksWindow", size);
    rate.ThanksWindow = &window;
    AddText(window, "Title", "thanks", 64.0f, kInk, {0.0f, 20.0f}, {700.0f, 120.0f});
    AddCloseButton(window, rate, size);
    window.SetActive(false);
}

void BuildRate(Object& root) {
    template_parts::Stretch(root);
    // Dims and blocks the screen behind the prompt.
    root.AddComponent<platform::Image>().SetColor(kDim);
    Rate& rate = root.AddComponent<Rate>();
    // Must come before BuildQuestion, which draws its stars with StarEmpty's art.
    rate.StarFull = {"rate/star_full.svg", kStarSize};
    rate.StarEmpty = {"rate/star_empty.svg", kStarSize};

    Object& windows = root.CreateChild("Windows");
    template_parts::Stretch(windows);
    rate.Windows = &windows;
    BuildQuestion(windows, rate);
    BuildFeedback(windows, rate);
    BuildThanks(root, rate);
    // Comes last, once all three windows and their buttons exist.
    AddTemplateFocusOrders(root, "RateWindow");
}

}  // namespace

// Pairs the name with the builder; nothing is created by this call.
platform::Template RateTemplate() {
    return {"RateWindow", BuildRate};
}

void RegisterRateTemplate(platform::TemplateLibrary& library) {
    library.Register(std::string(kRateTemplatePath), RateTemplate());
}
