/*
 * Works out where a picture lands and which part of it shows. DrawRect narrows the fitted
 * rectangle by the shown fraction and SourceRect cuts the picture by the same one, so a filling
 * image is uncovered rather than squeezed.
 */
#include "platform/ui/image.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/ui/rect_transform.h"

namespace platform {

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
    if (sprite_.empty()) {
        return;
    }
    RectTransform& rect = rectTransform();
    rect.SetAnchorMax(rect.anchorMin());
    rect.SetSizeDelta(sprite_.size);
}

Rect Image::FittedRect() const {
    Rect rect = WorldRect();
    // Without a usable picture size or height there is no ratio to compute, so the rectangle stays
    // as it is.
    if (!preserveAspect_ || sprite_.size.x <= 0.0f || sprite_.size.y <= 0.0f ||
        rect.height <= 0.0f) {
        return rect;
    }
    // Shrink one side to the picture's proportions, keeping the pivot where it was.
    const Vector2 pivot = rectTransform().pivot();
    const float pictureRatio = sprite_.size.x / sprite_.size.y;
    // A square picture in a 200×100 rectangle has ratio 1 against 2, so the width becomes 100, and
    // a pivot of 0.5 moves x by 50.
    if (rect.width / rect.height > pictureRatio) {
        const float width = rect.height * pictureRatio;
        rect.x += (rect.width - width) * pivot.x;
        rect.width = width;
    } else {
        const float height = rect.width / pictureRatio;
        rect.y += (rect.height - height) * pivot.y;
        rect.height = height;
    }
    return rect;
}

Rect Image::DrawRect() const {
    Rect rect = FittedRect();
    rect.width *= shownFraction();
    return rect;
}

Rect Image::SourceRect() const {
    return {0.0f, 0.0f, shownFraction(), 1.0f};
}

void Image::Inspect(nlohmann::json& out) const {
    Graphic::Inspect(out);
    out["picture"] = sprite_.art;
    if (type_ == Type::Filled) {
        out["fillAmount"] = fillAmount_;
    }
}

}  // namespace platform
