/*
 * Lays out a label's text and places its lines in a box. The laid-out lines are kept with
 * everything they were made from, and the height queries and both Layout() calls share that one
 * copy, so repeated questions about unchanged text cost only a comparison. LineOrigin() then turns
 * the alignment and a layout into the start of each line.
 */
#include "platform/ui/label.h"

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_module.h"

namespace platform {

TextLayoutOptions Label::Options(float width) const {
    TextLayoutOptions options;
    options.style = {fontSize_, bold_, italic_};
    options.width = width;
    options.wrap = wrap_;
    options.lineSpacing = lineSpacing_;
    options.richText = richText_;
    return options;
}

std::vector<TextRun> Label::Runs() const {
    if (!richText_) {
        return {{text_, bold_, italic_}};
    }
    return ParseRichText(text_, bold_, italic_);
}

const TextLayout& Label::Layout(float width) const {
    const TextLayoutOptions options = Options(width);
    const UiModule& ui = engine().Module<UiModule>();
    const TextMetrics& metrics = ui.textMetrics();
    const Device::Locale& locale = engine().device().locale();
    // Anything new that affects the layout must be compared here and stored below, or stale lines
    // are returned.
    const bool same =
        kept_.valid && kept_.options == options && kept_.metricsSerial == ui.textMetricsSerial() &&
        kept_.metricsState == metrics.state() && kept_.locale == locale && kept_.text == text_;
    if (!same) {
        // Overwrites the one kept layout in place, so a reference returned earlier now shows the
        // new lines, even when only a height at another width was asked for.
        LayOutText(text_, options, metrics, kept_.layout, kept_.buffers);
        kept_.text = text_;
        kept_.options = options;
        kept_.metricsSerial = ui.textMetricsSerial();
        kept_.metricsState = metrics.state();
        kept_.locale = locale;
        kept_.valid = true;
    }
    return kept_.layout;
}

const TextLayout& Label::Layout() const {
    return Layout(rectTransform().rect().width);
}

float Label::preferredHeight() const {
    return Layout().height;
}

float Label::preferredHeight(float width) const {
    return Layout(width).height;
}

// Makes a layout of its own, which leaves the kept one untouched but repeats the work on each
// call.
float Label::preferredWidth() const {
    TextLayoutOptions options = Options(0.0f);
    options.wrap = false;
    return LayOutText(text_, options, engine().Module<UiModule>().textMetrics()).width;
}

Vector2 Label::LineOrigin(const TextLayout& layout, std::size_t index, const Rect& box) const {
    // Relies on the enumerators standing in rows of three: MiddleRight is 5, giving column 2 and
    // row 1.
    int column = static_cast<int>(alignment_) % 3;  // left, centre, right
    if (layout.rightToLeft && column == 0) {
        column = 2;  // right-to-left text starts at the right edge
    }
    const int row = static_cast<int>(alignment_) / 3;  // upper, middle, lower
    const float boxTop = box.y + box.height;
    // Negative when the text is taller than the box: middle alignment then overflows equally at
    // both ends, and lower alignment overflows at the top. A 40 high text centred in a box of 100
    // starts 30 below its top.
    const float free = box.height - layout.height;
    const float top = boxTop - free * 0.5f * static_cast<float>(row);
    // An index past the last line counts as an empty line, so it still gets a position.
    const float lineWidth = index < layout.lines.size() ? layout.lines[index].width : 0.0f;
    const float x = box.x + (box.width - lineWidth) * 0.5f * static_cast<float>(column);
    return {x, top - layout.lineAdvance * static_cast<float>(index)};
}

void Label::Inspect(nlohmann::json& out) const {
    Graphic::Inspect(out);
    out["text"] = text_;
    out["outlineWidth"] = outlineWidth_;
}

}  // namespace platform
