#pragma once
// Where and how the current notice is drawn: a short text in a box near the bottom centre of
// the top canvas, fading in and out; the host draws what this lays out.

#include <optional>
#include <string>

#include "platform/core/math.h"
#include "platform/core/notices.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/text_metrics.h"

namespace platform {

class ToastOverlay {
public:
    static constexpr float kFontSize = 40.0f;
    static constexpr float kPadding = 28.0f;
    static constexpr float kBottomMargin = 120.0f;  // from the canvas's bottom to the box
    static constexpr double kFadeSeconds = 0.25;

    struct Layout {
        std::string text;
        TextLayout lines;  // the text broken to fit at most 80% of the canvas width
        Rect box;          // canvas units
        Vector2 textAt;    // top-left of the first line, canvas units; lines are centred
        float fontSize = kFontSize;
        Color background{0.1f, 0.1f, 0.1f, 0.85f};
        Color textColor = Color::White();
        float opacity = 1.0f;  // multiplies both colours' opacity
    };

    // The notice to draw at `realTimeNow` on a canvas of `canvasSize`, or nothing.
    static std::optional<Layout> Compute(const Notices& notices, double realTimeNow,
                                         Vector2 canvasSize, const TextMetrics& metrics);
};

}  // namespace platform
