#pragma once
// The root of a screen's UI: a 1920×1080 reference surface in canvas units (origin lower-left,
// y up) scaled to the window, matching its width or height by a factor.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

class Canvas final : public Component {
public:
    static constexpr Vector2 kReferenceResolution{1920.0f, 1080.0f};

    Vector2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 resolution) { referenceResolution_ = resolution; }
    // 0 matches the window's width, 1 its height, between them a blend of the two.
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match);
    // Canvases with a higher order are drawn later, over the others.
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // Screen pixels per canvas unit for the current window.
    float scaleFactor() const;
    // The canvas size in canvas units for the current window.
    Vector2 size() const;
    Rect rect() const { return {0.0f, 0.0f, size().x, size().y}; }

    // Screen pixels have their origin at the window's top-left corner, y pointing down.
    Vector2 ScreenToCanvas(Vector2 pixel) const;
    Vector2 CanvasToScreen(Vector2 point) const;
    // A canvas rectangle in pixels, its x and y being the top-left corner.
    Rect CanvasToScreen(const Rect& rect) const;

    // The scale for a window of `screen` pixels: the reference resolution's logarithmic blend
    // between width and height ratios.
    static float ScaleFactorFor(Vector2 screen, Vector2 reference, float match);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector2 screenSize() const;

    Vector2 referenceResolution_ = kReferenceResolution;
    float match_ = 0.5f;
    int sortingOrder_ = 0;
};

}  // namespace platform
