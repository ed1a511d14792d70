/*
 * Computes a notice's text lines, box and opacity from the given time and canvas size, keeping no
 * state between calls.
 */
#include "platform/ui/toast_overlay.h"

#include <algorithm>

namespace platform {

std::optional<ToastOverlay::Layout> ToastOverlay::Compute(const Notices& notices,
                                                          double realTimeNow, Vector2 canvasSize,
                                                          const TextMetrics& metrics) {
    const Notices::Notice* notice = notices.Current(realTimeNow);
    if (notice == nullptr) {
        return std::nullopt;
    }
    Layout layout;
    layout.text = notice->text;
    TextLayoutOptions options;
    options.style.size = kFontSize;
    // The padding comes off first so that the box, not the text, meets the 80% limit: a canvas
    // 1000 wide leaves 800 - 56 = 744 for text.
    options.width = canvasSize.x * 0.8f - 2.0f * kPadding;
    options.richText = false;
    layout.lines = LayOutText(notice->text, options, metrics);

    const float width = layout.lines.width + 2.0f * kPadding;
    const float height = layout.lines.height + 2.0f * kPadding;
    layout.box = {(canvasSize.x - width) * 0.5f, kBottomMargin, width, height};
    // y grows upwards, so the text's top is the box's top less the padding.
    layout.textAt = {layout.box.x + kPadding, layout.box.y + height - kPadding};

    const double shown = realTimeNow - notice->shownAt;
    // The smallest term wins: 0.125 s after appearing, 0.125 / 0.25 gives 0.5, and the last term
    // mirrors this before the end.
    const double fade =
        std::min({1.0, shown / kFadeSeconds, (Notices::kShowSeconds - shown) / kFadeSeconds});
    layout.opacity = static_cast<float>(std::clamp(fade, 0.0, 1.0));
    return layout;
}

}  // namespace platform
