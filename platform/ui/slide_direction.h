#pragma once
// Which way a slider's or scrollbar's value grows along its track, and per-axis access to
// points and rectangles (axis 0 = x, 1 = y) for the controls that move along one.

#include "platform/core/math.h"

namespace platform {

enum class SlideDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// 0 for the horizontal directions, 1 for the vertical ones.
constexpr int SlideAxis(SlideDirection direction) {
    return direction == SlideDirection::LeftToRight || direction == SlideDirection::RightToLeft ? 0
                                                                                                : 1;
}
constexpr bool SlideReversed(SlideDirection direction) {
    return direction == SlideDirection::RightToLeft || direction == SlideDirection::TopToBottom;
}

constexpr float& Along(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
constexpr float Along(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
constexpr float StartAlong(const Rect& rect, int axis) {
    return axis == 0 ? rect.x : rect.y;
}
constexpr float ExtentAlong(const Rect& rect, int axis) {
    return axis == 0 ? rect.width : rect.height;
}

}  // namespace platform
