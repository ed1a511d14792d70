/*
 * Converts between window pixels and canvas units, and keeps enabled canvases registered with the
 * UI module. The scale is worked out from the device's current screen size on each call, so a
 * resized window needs no notification. Pixels count down from the top and canvas units up from
 * the bottom, so the conversions flip y against the window's height.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_module.h"

namespace platform {

void Canvas::SetMatchWidthOrHeight(float match) {
    match_ = std::clamp(match, 0.0f, 1.0f);
}

float Canvas::ScaleFactorFor(Vector2 screen, Vector2 reference, float match) {
    // Keeps zero out of the divisions and logarithms, and gives callers a scale they can divide
    // by.
    if (screen.x <= 0.0f || screen.y <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f) {
        return 1.0f;
    }
    // A logarithmic blend, so that a window twice as wide and half as tall keeps scale 1.
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    // For a 3840×1080 window, a 1920×1080 reference and a match of 0.5, the logarithms are 1 and
    // 0, their blend 0.5 and the scale about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Vector2 Canvas::screenSize() const {
    const Device& device = engine().device();
    return {static_cast<float>(device.screenWidth()), static_cast<float>(device.screenHeight())};
}

float Canvas::scaleFactor() const {
    return ScaleFactorFor(screenSize(), referenceResolution_, match_);
}

Vector2 Canvas::size() const {
    const float scale = scaleFactor();
    const Vector2 screen = screenSize();
    return {screen.x / scale, screen.y / scale};
}

Vector2 Canvas::ScreenToCanvas(Vector2 pixel) const {
    const float scale = scaleFactor();
    return {pixel.x / scale, (screenSize().y - pixel.y) / scale};
}

Vector2 Canvas::CanvasToScreen(Vector2 point) const {
    const float scale = scaleFactor();
    return {point.x * scale, screenSize().y - point.y * scale};
}

Rect Canvas::CanvasToScreen(const Rect& rect) const {
    const float scale = scaleFactor();
    // The top edge is y + height in canvas units, but the smallest y in pixels.
    const Vector2 topLeft = CanvasToScreen(Vector2{rect.x, rect.y + rect.height});
    return {topLeft.x, topLeft.y, rect.width * scale, rect.height * scale};
}

void Canvas::Awake() {
    RectTransform::Of(gameObject());
}

void Canvas::OnEnable() {
    engine().Module<UiModule>().Register(*this);
}

void Canvas::OnDisable() {
    engine().Module<UiModule>().Unregister(*this);
}

}  // namespace platform
