#include "scenes/choose_hero_slot.h"

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/reference_check.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/world/sprite_renderer.h"
#include "platform/world/transform.h"

namespace {

// The screen's camera shows this many world units from the window's bottom to its top.
constexpr float kViewHeight = 10.0f;

}  // namespace

void ChooseHeroSlotRefs::Check(platform::ReferenceCheck& check) const {
    check.Require("Hero", Hero).Require("Picture", Picture).Require("Canvas", Canvas);
}

void ChooseHeroSlot::CheckReferences(platform::ReferenceCheck& check) const {
    check.In("ChooseHeroSlot");
    Check(check);
}

void ChooseHeroSlot::LateUpdate() {
    platform::Object* hero = Hero.Get();
    const platform::Canvas* canvas = Canvas.Get();
    if (hero == nullptr || canvas == nullptr) {
        return;
    }
    const platform::Rect slot = platform::RectTransform::Of(gameObject()).WorldRect();
    // A hero outside the window is not drawn, so its pictures are made only once it comes near.
    const platform::Rect shown = canvas->rect();
    const bool inWindow = slot.x < shown.x + shown.width && shown.x < slot.x + slot.width;
    if (hero->activeSelf() != inWindow) {
        hero->SetActive(inWindow);
    }
    if (!inWindow) {
        return;
    }
    const float pixelsPerCanvasUnit = canvas->scaleFactor();
    const platform::Vector2 window = canvas->size() * pixelsPerCanvasUnit;
    const float pixelsPerWorldUnit = window.y / kViewHeight;
    // Canvas units have their origin at the lower-left corner, the world at the middle.
    const platform::Vector2 feet{slot.x + slot.width * 0.5f, slot.y};
    const platform::Vector2 world =
        (feet * pixelsPerCanvasUnit - window * 0.5f) * (1.0f / pixelsPerWorldUnit);
    const float scale = slot.height * pixelsPerCanvasUnit / pixelsPerWorldUnit / heroHeight;
    platform::Transform& transform = platform::Transform::Of(*hero);
    transform.SetLocalPosition(world);
    transform.SetLocalScale({scale, scale});

    const float alpha = Picture.Get() != nullptr ? Picture->color().a : 1.0f;
    // Written only when it changes, so a steady frame allocates nothing.
    if (alpha != shownAlpha_) {
        shownAlpha_ = alpha;
        std::vector<platform::SpriteRenderer*> parts;
        hero->GetComponentsInChildren(parts);
        for (platform::SpriteRenderer* part : parts) {
            part->SetColor(part->color().WithAlpha(alpha));
        }
    }
}
