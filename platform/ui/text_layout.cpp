#include "platform/ui/text_layout.h"

#include <algorithm>
#include <string_view>

namespace platform {

namespace {

struct Tag {
    std::string_view text;
    bool bold;  // false = italic
    bool opens;
};

constexpr Tag kTags[] = {
    {"<b>", true, true}, {"</b>", true, false}, {"<i>", false, true}, {"</i>", false, false}};

// Counts the byte at `at` plus the continuation bytes (10xxxxxx) after it, so "é" (C3 A9) gives 2.
// The result is at least 1 even for a stray byte, which keeps the calling loops advancing. `at`
// must lie inside the text.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
    std::size_t end = at + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0u) == 0x80u) {
        ++end;
    }
    return end - at;
}

// Adds `text` to the first `used` of `runs`, to the last of them when it has the same style (so
// that characters of one style side by side lie in one string), else in the next, whose string
// keeps the room it had.
void AppendToRuns(std::vector<TextRun>& runs, std::size_t& used, std::string_view text, bool bold,
                  bool italic) {
    if (text.empty()) {
        return;
    }
    if (used > 0 && runs[used - 1].bold == bold && runs[used - 1].italic == italic) {
        runs[used - 1].text += text;
        return;
    }
    if (used == runs.size()) {
        runs.emplace_back();
    }
    TextRun& run = runs[used++];
    run.text.assign(text);
    run.bold = bold;
    run.italic = italic;
}

void SplitChars(const std::vector<TextRun>& runs, std::vector<StyledChar>& chars) {
    chars.clear();
    for (const TextRun& run : runs) {
        const std::string_view text = run.text;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t length = SequenceLength(text, at);
            chars.push_back({text.substr(at, length), run.bold, run.italic});
            at += length;
        }
    }
}

// Lays out styled characters [first, last) as runs of one line.
class LineBuilder {
public:
    LineBuilder(const TextLayoutOptions& options, const TextMetrics& metrics)
        : options_(options), metrics_(metrics) {}

    float Measure(const std::vector<StyledChar>& chars, std::size_t first, std::size_t last) const {
        float width = 0.0f;
        ForEachRun(chars, first, last, [&](std::string_view text, const StyledChar& style) {
            width += Width(text, style);
        });
        return width;
    }

    // The line of characters [first, last) into `line`, whose runs keep their room.
    void Build(const std::vector<StyledChar>& chars, std::size_t first, std::size_t last,
               TextLine& line) const {
        std::size_t used = 0;
        line.width = 0.0f;
        ForEachRun(chars, first, last, [&](std::string_view text, const StyledChar& style) {
            const float width = Width(text, style);
            if (used == line.runs.size()) {
                line.runs.emplace_back();
            }
            PlacedRun& placed = line.runs[used++];
            placed.run.text.assign(text);
            placed.run.bold = style.bold;
            placed.run.italic = style.italic;
            placed.x = line.width;
            placed.width = width;
            line.width += width;
        });
        line.runs.resize(used);
    }

private:
    float Width(std::string_view text, const StyledChar& style) const {
        return metrics_.RunWidth(text, {options_.style.size, style.bold, style.italic});
    }

    template <class Visit>
    static void ForEachRun(const std::vector<StyledChar>& chars, std::size_t first,
                           std::size_t last, Visit visit) {
        std::size_t start = first;
        for (std::size_t i = first; i <= last; ++i) {
            const bool ends = i == last || chars[i].bold != chars[start].bold ||
                              chars[i].italic != chars[start].italic;
            if (!ends || i == start) {
                continue;
            }
            // Characters of one style side by side lie in one run's string, one after another.
            const char* begin = chars[start].bytes.data();
            const char* end = chars[i - 1].bytes.data() + chars[i - 1].bytes.size();
            visit(std::string_view(begin, static_cast<std::size_t>(end - begin)), chars[start]);
            start = i;
        }
    }

    // Held by reference, so both must outlive the builder.
    const TextLayoutOptions& options_;
    const TextMetrics& metrics_;
};

// The code point of the UTF-8 sequence `bytes`; 0 for a malformed one.
char32_t CodePointOf(std::string_view bytes) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80 || bytes.size() < 2 || bytes.size() > 4) {
        return lead < 0x80 ? lead : 0;
    }
    // The shift leaves the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four. For C3 A9, 0x03 shifted by 6 and joined with 0x29 gives 0xE9.
    char32_t code = lead & (0x7Fu >> bytes.size());
    for (std::size_t i = 1; i < bytes.size(); ++i) {
        code = (code << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3Fu);
    }
    return code;
}

bool IsRightToLeftLetter(char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
           (c >= 0xFE70 && c <= 0xFEFF);
}

// Letters of the left-to-right scripts; digits, punctuation, spaces and marks are neither.
bool IsLeftToRightLetter(char32_t c) {
    // The 0 that CodePointOf returns for malformed bytes lands here and counts as neutral.
    if (c < 0x80) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    }
    // 0xD7 and 0xF7 are the multiplication and division signs, which sit among the accented Latin
    // letters. What is neither neutral nor right-to-left counts as left-to-right, so ideographs do
    // too.
    const bool neutral = c < 0xC0 || c == 0xD7 || c == 0xF7 || (c >= 0x0300 && c <= 0x036F) ||
                         (c >= 0x2000 && c <= 0x2BFF) || (c >= 0x3000 && c <= 0x303F) ||
                         (c >= 0xFF00 && c <= 0xFF20);
    return !neutral && !IsRightToLeftLetter(c);
}

// Chinese and Japanese write no spaces: a line may break after any of their characters, though
// not before closing punctuation or a small kana.
bool IsIdeographic(char32_t c) {
    // Hangul syllables lie outside these ranges, so Korean text breaks at its spaces.
    return (c >= 0x2E80 && c <= 0x312F) || (c >= 0x3190 && c <= 0x9FFF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

bool NeverStartsALine(char32_t c) {
    static constexpr std::u32string_view kClosing =
        U".,:;!?)]}…、。・ー！），．：；？"
        U"」』】〕ぁぃぅぇぉっゃゅょ"
        U"ゎァィゥェォッャュョヮヵヶ";
    return kClosing.find(c) != std::u32string_view::npos;
}

bool IsSpace(const StyledChar& c) {
    // A no-break space is not matched, so it holds its neighbours together as one word.
    return c.bytes == " " || c.bytes == "\t";
}

// Whether a word ends before chars[next] though no space stands there.
bool BreaksAfter(const std::vector<StyledChar>& chars, std::size_t next) {
    // `next` must be at least 1. In "日本。" a break is allowed after the first character but not
    // after the second, since the full stop may not start a line.
    return next < chars.size() && IsIdeographic(CodePointOf(chars[next - 1].bytes)) &&
           !NeverStartsALine(CodePointOf(chars[next].bytes));
}

// The words of the paragraph that begins at `from`, into `words`; returns where it ends (its
// newline, or the end). A last word may be empty: the spaces before the newline.
std::size_t CollectWords(const std::vector<StyledChar>& chars, std::size_t from,
                         std::vector<TextWord>& words) {
    words.clear();
    std::size_t i = from;
    while (i < chars.size() && chars[i].bytes != "\n") {
        std::size_t start = i;
        while (start < chars.size() && IsSpace(chars[start])) {
            ++start;
        }
        std::size_t end = start;
        while (end < chars.size() && !IsSpace(chars[end]) && chars[end].bytes != "\n") {
            ++end;
            if (BreaksAfter(chars, end)) {
                break;
            }
        }
        words.push_back({start, end});
        i = end;
    }
    return i;
}

// The last of `words` from `first` on that goes on the line beginning at `lineStart`: the line
// takes words while it fits. Its width only grows with the words it takes, so the longest that
// fits is found by doubling and halving, a few measures a line rather than one a word (a line
// of Chinese is a word a character).
std::size_t LastThatFits(const std::vector<StyledChar>& chars, std::size_t lineStart,
                         const std::vector<TextWord>& words, std::size_t first, std::size_t count,
                         const LineBuilder& builder, float width) {
    const auto fits = [&](std::size_t index) {
        return builder.Measure(chars, lineStart, words[index].end) <= width;
    };
    std::size_t good = first;  // fits with every word before it
    std::size_t bad = count;   // the first known not to, or past the last
    for (std::size_t step = 1; good + step < bad; step *= 2) {
        const std::size_t probe = good + step;
        if (!fits(probe)) {
            bad = probe;
            break;
        }
        good = probe;
    }
    while (bad - good > 1) {
        const std::size_t middle = good + (bad - good) / 2;
        (fits(middle) ? good : bad) = middle;
    }
    return good;
}

// Adds the lines of one paragraph, which begins at `from`; a paragraph without words is one
// empty line.
// The next line of `layout` after the `used` ones, keeping the room it had.
TextLine& NextLine(TextLayout& layout, std::size_t& used) {
    if (used == layout.lines.size()) {
        layout.lines.emplace_back();
    }
    return layout.lines[used++];
}

// Adds the lines of one paragraph, which begins at `from`, after the `used` lines of `layout`; a
// paragraph without words is one empty line.
void LayOutParagraph(const std::vector<StyledChar>& chars, std::size_t from,
                     const std::vector<TextWord>& words, const LineBuilder& builder,
                     const TextLayoutOptions& options, TextLayout& layout, std::size_t& used) {
    // The spaces before a newline never break the line: only the words before them are weighed.
    const bool trailingSpaces = !words.empty() && words.back().start == words.back().end;
    const std::size_t weighed = words.size() - (trailingSpaces ? 1 : 0);
    std::size_t lineStart = from;
    std::size_t lineEnd = from;
    // The first word of a line goes on it whatever its width.
    for (std::size_t first = 0; first < words.size();) {
        std::size_t last = words.size() - 1;
        if (options.wrap && first < weighed) {
            last = LastThatFits(chars, lineStart, words, first, weighed, builder, options.width);
            if (last + 1 == weighed) {
                last = words.size() - 1;
            }
        }
        lineEnd = words[last].end;
        if (last + 1 == words.size()) {
            break;
        }
        builder.Build(chars, lineStart, lineEnd, NextLine(layout, used));
        first = last + 1;
        lineStart = lineEnd = words[first].start;
    }
    builder.Build(chars, lineStart, lineEnd, NextLine(layout, used));
}

// ParseRichText into `runs`, whose strings keep their room.
void ParseRichTextInto(std::string_view text, bool bold, bool italic, std::vector<TextRun>& runs) {
    std::size_t used = 0;
    int boldDepth = 0;
    int italicDepth = 0;
    std::size_t plainStart = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '<') {
            continue;
        }
        const auto tag = std::find_if(std::begin(kTags), std::end(kTags), [&](const Tag& t) {
            return text.substr(at, t.text.size()) == t.text;
        });
        if (tag == std::end(kTags)) {
            continue;
        }
        int& depth = tag->bold ? boldDepth : italicDepth;
        if (!tag->opens && depth == 0) {
            continue;  // a closing tag with nothing open stays text
        }
        AppendToRuns(runs, used, text.substr(plainStart, at - plainStart), bold || boldDepth > 0,
                     italic || italicDepth > 0);
        depth += tag->opens ? 1 : -1;
        at += tag->text.size() - 1;
        plainStart = at + 1;
    }
    AppendToRuns(runs, used, text.substr(plainStart), bold || boldDepth > 0,
                 italic || italicDepth > 0);
    runs.resize(used);
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, bool bold, bool italic) {
    std::vector<TextRun> runs;
    ParseRichTextInto(text, bold, italic, runs);
    return runs;
}

bool StartsRightToLeft(const std::vector<TextRun>& runs) {
    for (const TextRun& run : runs) {
        const std::string_view text = run.text;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t length = SequenceLength(text, at);
            const char32_t c = CodePointOf(text.substr(at, length));
            if (IsRightToLeftLetter(c)) {
                return true;
            }
            if (IsLeftToRightLetter(c)) {
                return false;
            }
            at += length;
        }
    }
    return false;
}

TextLayout LayOutText(std::string_view text, const TextLayoutOptions& options,
                      const TextMetrics& metrics) {
    TextLayout layout;
    TextLayoutBuffers buffers;
    LayOutText(text, options, metrics, layout, buffers);
    return layout;
}

void LayOutText(std::string_view text, const TextLayoutOptions& options, const TextMetrics& metrics,
                TextLayout& layout, TextLayoutBuffers& buffers) {
    layout.lineHeight = metrics.LineHeight(options.style.size);
    layout.lineAdvance = layout.lineHeight * options.lineSpacing;
    layout.width = 0.0f;
    layout.height = 0.0f;
    layout.rightToLeft = false;
    if (text.empty()) {
        layout.lines.clear();
        return;
    }
    std::vector<TextRun>& runs = buffers.runs;
    if (options.richText) {
        ParseRichTextInto(text, options.style.bold, options.style.italic, runs);
    } else {
        std::size_t used = 0;
        AppendToRuns(runs, used, text, options.style.bold, options.style.italic);
        runs.resize(used);
    }
    layout.rightToLeft = StartsRightToLeft(runs);
    std::vector<StyledChar>& chars = buffers.chars;
    SplitChars(runs, chars);
    const LineBuilder builder(options, metrics);

    // Greedy breaking: a line takes words while they fit; spaces at a break are dropped. One
    // paragraph (up to a newline) at a time.
    std::vector<TextWord>& words = buffers.words;
    std::size_t used = 0;
    for (std::size_t from = 0;;) {
        const std::size_t end = CollectWords(chars, from, words);
        LayOutParagraph(chars, from, words, builder, options, layout, used);
        if (end == chars.size()) {
            break;
        }
        from = end + 1;
    }
    layout.lines.resize(used);

    for (const TextLine& line : layout.lines) {
        layout.width = std::max(layout.width, line.width);
    }
    const auto count = static_cast<float>(layout.lines.size());
    layout.height = layout.lineHeight + (count - 1.0f) * layout.lineAdvance;
}

}  // namespace platform
