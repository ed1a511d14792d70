#pragma once
// Which way a slider's or scrollbar's value grows along its track.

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

}  // namespace platform
