/*
 * Builds the object trees of three cross-promotion templates and registers them with the library.
 * The full-screen ad and the icon's panel share BuildPanel and differ in wiring: the first gets
 * its scheduler and button bindings here, the second only the bare controls. The icon is a
 * separate small tile whose own scheduler handles the press. Focus orders are added last, once the
 * controls exist.
 */
#include "scenes/pomvex_templates.h"

#include <string>

#include "ads/pomvex_ads.h"
#include "ads/pomvex_ads_icon.h"
#include "ads/pomvex_ads_scheduler.h"
#include "ads/pomvex_ads_scheduler_icon.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "scenes/focus_orders.h"
#include "scenes/template_parts.h"

namespace {

using platform::Color;
using platform::Object;
using platform::Vector2;
using template_parts::AddButton;
using template_parts::AddImage;
using template_parts::AddLabel;

// Over every screen canvas, under the ad and toast overlays.
constexpr int kSortingOrder = 100;
constexpr Vector2 kBodySize{1100.0f, 800.0f};

// Hands the two pressable controls back to the caller. The pointers do not own them: the buttons
// belong to the tree under the root passed to BuildPanel.
struct PanelControls {
    platform::Button* close = nullptr;
    platform::Button* go = nullptr;
};

// Panel/BodyPanel with Image, Header/headerText, Header/closeBtn, GoBtn/Text.
PanelControls BuildPanel(Object& root) {
    root.AddComponent<platform::Canvas>().SetSortingOrder(kSortingOrder);
    template_parts::Stretch(root);

    Object& panel = root.CreateChild("Panel");
    template_parts::Stretch(panel);
    // The dark sheet covers the whole screen, so presses beside the body land on it and not on the
    // screen below.
    panel.AddComponent<platform::Image>().SetColor({0.0f, 0.0f, 0.0f, 0.7f});

    Object& body =
        AddImage(panel, "BodyPanel", "pomvex/body.svg", Color::White(), {}, kBodySize).gameObject();
    AddImage(body, "Image", "pomvex/placeholder.svg", Color::White(), {0.0f, 20.0f},
             {560.0f, 420.0f});

    // The header is 140 high and centred 70 below the body's top edge, so the two tops meet: 400 -
    // 70 = 330, plus 70 is 400.
    Object& header = AddImage(body, "Header", "pomvex/header.svg", Color::White(),
                              {0.0f, kBodySize.y * 0.5f - 70.0f}, {kBodySize.x, 140.0f})
                         .gameObject();
    AddLabel(header, "headerText", "", 60.0f, Color::White(), {-40.0f, 0.0f}, {880.0f, 120.0f});

    PanelControls controls;
    // The button spans 430 to 520 across, clear of the header text, which ends at 400, and 30
    // inside the body's edge at 550.
    controls.close = &AddButton(header, "closeBtn", "pomvex/close.svg",
                                {kBodySize.x * 0.5f - 75.0f, 0.0f}, {90.0f, 90.0f});
    controls.go = &AddButton(body, "GoBtn", "pomvex/go.svg", {0.0f, -kBodySize.y * 0.5f + 110.0f},
                             {460.0f, 120.0f});
    AddLabel(controls.go->gameObject(), "Text", "Download", 52.0f, Color::White(), {},
             {440.0f, 110.0f});
    return controls;
}

void BuildFullScreen(Object& root) {
    const PanelControls controls = BuildPanel(root);
    // The scheduler must be on the root before the bindings, which take it as the owner of the
    // named handlers.
    auto& scheduler = root.AddComponent<PomvexAdsScheduler>();
    controls.close->onClick().AddBinding(scheduler, "onClose");
    controls.go->onClick().AddBinding(scheduler, "onDownload");
    AddTemplateFocusOrders(root, "PomvexAdsCanvas");
}

// The icon's panel: its controls are wired by the icon's controller.
void BuildIconPanel(Object& root) {
    BuildPanel(root);
    AddTemplateFocusOrders(root, "PomvexAdsIconIntersitial");
}

// A small tile near the top-left corner of its parent; pressing it opens the panel.
void BuildIcon(Object& root) {
    // Anchored to the top left, where y grows upwards, hence the negative offset.
    template_parts::Place(root, {0.0f, 1.0f}, {50.0f, -50.0f}, {40.0f, 40.0f});
    root.AddComponent<platform::Image>(platform::Sprite{"pomvex/icon.svg", {40.0f, 40.0f}});
    auto& button = root.AddComponent<platform::Button>();
    auto& scheduler = root.AddComponent<PomvexAdsSchedulerIcon>();
    button.onClick().AddBinding(scheduler, "onCallIntersitial");
}

}  // namespace

// The builders are passed as functions, not called here. Each path comes from a constant of an ad
// class, so registration and class share one spelling.
void RegisterPomvexTemplates(platform::TemplateLibrary& library) {
    library.Register(PomvexAds::kTemplatePath, {"PomvexAdsCanvas", BuildFullScreen});
    library.Register(PomvexAdsIcon::kTemplatePath, {"PomvexAdsIcon", BuildIcon});
    library.Register(PomvexAdsSchedulerIcon::kIntersitialTemplatePath,
                     {"PomvexAdsIconIntersitial", BuildIconPanel});
}
