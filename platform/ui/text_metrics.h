#pragma once
// How wide a run of text is and how tall a line is; the SDL host installs one backed by its
// fonts, the headless host keeps an approximation, and labels lay out text through it.

#include <cstdint>
#include <string_view>

namespace platform {

struct TextStyle {
    float size = 14.0f;
    bool bold = false;
    bool italic = false;
    bool operator==(const TextStyle&) const = default;
};

class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    // Width in canvas units of UTF-8 `text` drawn in `style`.
    virtual float RunWidth(std::string_view text, const TextStyle& style) const = 0;
    // Distance between the baselines of two lines at `size` with normal spacing.
    virtual float LineHeight(float size) const = 0;
    // What the widths depend on besides the text and its style (the scale text is drawn at):
    // while it stays the same, a text laid out again would be laid out the same.
    virtual std::uint64_t state() const { return 0; }
};

}  // namespace platform
