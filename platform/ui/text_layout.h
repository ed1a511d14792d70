#pragma once
// Rich-text runs and line breaking shared by labels (preferred height) and the host (drawing).

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/text_metrics.h"

namespace platform {

// A stretch of text in one style.
struct TextRun {
    std::string text;
    bool bold = false;
    bool italic = false;
    bool operator==(const TextRun&) const = default;
};

// A run placed on a line: `x` from the line's start, both in canvas units.
struct PlacedRun {
    TextRun run;
    float x = 0.0f;
    float width = 0.0f;
};

struct TextLine {
    std::vector<PlacedRun> runs;
    float width = 0.0f;
};

struct TextLayout {
    std::vector<TextLine> lines;
    float lineHeight = 0.0f;   // of one line
    float lineAdvance = 0.0f;  // from one line's top to the next one's
    float width = 0.0f;        // of the widest line
    float height = 0.0f;       // of all lines; 0 for no text
    // The first letter is Arabic or Hebrew: runs read from the right, the text sits right.
    bool rightToLeft = false;
};

struct TextLayoutOptions {
    TextStyle style;     // size and the style outside any tag
    float width = 0.0f;  // the box to wrap in
    bool wrap = true;    // break lines at spaces to fit `width`
    float lineSpacing = 1.0f;
    bool richText = true;  // <b>, </b>, <i>, </i> switch styles; other tags stay text
    bool operator==(const TextLayoutOptions&) const = default;
};

// One character (a UTF-8 sequence, a view into its run) with its style.
struct StyledChar {
    std::string_view bytes;
    bool bold = false;
    bool italic = false;
};

// A word of a paragraph, the spaces before it left out: characters [start, end).
struct TextWord {
    std::size_t start = 0;
    std::size_t end = 0;
};

// What laying out works in, kept by a caller that lays out again and again (a label whose text
// changes), so that their room is reused.
struct TextLayoutBuffers {
    std::vector<TextRun> runs;
    std::vector<StyledChar> chars;
    std::vector<TextWord> words;
};

// Splits `text` into runs at <b>/<i> tags; a closing tag with no open one stays text.
std::vector<TextRun> ParseRichText(std::string_view text, bool bold, bool italic);

// Whether the first letter of `runs` belongs to a right-to-left script.
bool StartsRightToLeft(const std::vector<TextRun>& runs);

// Breaks `text` into lines at newlines and, when wrapping, at spaces; a word wider than the
// box stays whole on a line of its own.
TextLayout LayOutText(std::string_view text, const TextLayoutOptions& options,
                      const TextMetrics& metrics);
// The same into `layout`, reusing its lines' and runs' room and that of `buffers`.
void LayOutText(std::string_view text, const TextLayoutOptions& options, const TextMetrics& metrics,
                TextLayout& layout, TextLayoutBuffers& buffers);

}  // namespace platform
