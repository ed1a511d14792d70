#pragma once
// A text in a rectangle: size, style, one of nine alignments, wrapping and <b>/<i> rich text;
// its preferred height lets resizers fit scroll contents to it.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/device.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text_layout.h"

namespace platform {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Label final : public Graphic {
public:
    Label() = default;
    explicit Label(std::string text) : text_(std::move(text)) {}

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }
    bool bold() const { return bold_; }
    void SetBold(bool bold) { bold_ = bold; }
    bool italic() const { return italic_; }
    void SetItalic(bool italic) { italic_ = italic; }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment) { alignment_ = alignment; }
    bool wrap() const { return wrap_; }
    void SetWrap(bool wrap) { wrap_ = wrap; }
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing) { lineSpacing_ = spacing; }
    bool richText() const { return richText_; }
    void SetRichText(bool rich) { richText_ = rich; }
    // A band of `color` `width` canvas units wide around the glyphs, so that the text reads
    // over any backdrop; it fades with the text. A width of 0 draws none.
    void SetOutline(Color color, float width) {
        outlineColor_ = color;
        outlineWidth_ = width;
    }
    Color outlineColor() const { return outlineColor_; }
    float outlineWidth() const { return outlineWidth_; }

    // The text split into styled runs (tags parsed when rich text is on).
    std::vector<TextRun> Runs() const;
    // Lines laid out in a box `width` wide, with the engine's text metrics; the label's own,
    // good until it is laid out again (at another width, or after its text changes). Laid out
    // again only when the text or anything it depends on changed.
    const TextLayout& Layout(float width) const;
    // Lines laid out in the label's own rectangle.
    const TextLayout& Layout() const;
    // The height the text needs at the label's own width, or at `width`.
    float preferredHeight() const;
    float preferredHeight(float width) const;
    // The width of the widest line, unwrapped.
    float preferredWidth() const;
    // Where line `index` of `layout` starts in canvas units (its top-left corner), following
    // the alignment inside `box`.
    Vector2 LineOrigin(const TextLayout& layout, std::size_t index, const Rect& box) const;

    void Inspect(nlohmann::json& out) const override;

private:
    // The last layout made and what it was made from: a resizer asks for the height every
    // frame and the host for the lines when it draws, of the same text, and shaping a long
    // text costs milliseconds.
    struct KeptLayout {
        std::string text;
        TextLayoutOptions options;
        std::uint64_t metricsSerial = 0;  // which metrics, and in what state
        std::uint64_t metricsState = 0;
        Device::Locale locale;  // chooses the face of Chinese characters
        TextLayout layout;
        TextLayoutBuffers buffers;  // laid out again in the same room when the text changes
        bool valid = false;
    };

    TextLayoutOptions Options(float width) const;

    std::string text_;
    float fontSize_ = 14.0f;
    bool bold_ = false;
    bool italic_ = false;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool wrap_ = true;
    float lineSpacing_ = 1.0f;
    bool richText_ = true;
    Color outlineColor_ = Color::Black();
    float outlineWidth_ = 0.0f;
    mutable KeptLayout kept_;
};

}  // namespace platform
