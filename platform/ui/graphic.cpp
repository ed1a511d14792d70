/*
 * Takes a graphic's rectangle from the transform of its own object, and reports its colour without
 * the tint for inspection.
 */
#include "platform/ui/graphic.h"

#include <nlohmann/json.hpp>

#include "platform/ui/rect_transform.h"

namespace platform {

RectTransform& Graphic::rectTransform() const {
    return RectTransform::Of(gameObject());
}

Rect Graphic::WorldRect() const {
    return rectTransform().WorldRect();
}

void Graphic::Inspect(nlohmann::json& out) const {
    out["colour"] = {color_.r, color_.g, color_.b, color_.a};
}

}  // namespace platform
