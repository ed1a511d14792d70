#pragma once
// Text metrics without fonts: every character is 0.55 × size wide, a line 1.2 × size tall.

#include "platform/ui/text_metrics.h"

namespace platform {

class ApproximateTextMetrics final : public TextMetrics {
public:
    static constexpr float kCharWidth = 0.55f;
    static constexpr float kLineHeight = 1.2f;

    float RunWidth(std::string_view text, const TextStyle& style) const override;
    float LineHeight(float size) const override { return kLineHeight * size; }
};

}  // namespace platform
