#pragma once
// How wide a run of text is and how tall a line is; the SDL host installs one backed by its
// fonts, the headless host keeps an approximation, and labels lay out text through it.

#include <string_view>

namespace platform {

struct TextStyle {
    float size = 14.0f;
    bool bold = false;
    bool italic = false;
};

class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    // Width in canvas units of UTF-8 `text` drawn in `style`.
    virtual float RunWidth(std::string_view text, const TextStyle& style) const = 0;
    // Distance between the baselines of two lines at `size` with normal spacing.
    virtual float LineHeight(float size) const = 0;
};

}  // namespace platform
