/*
 * Refuses an SVG picture whose drawing would cost too much, reading only its text and its declared
 * size. Check tests the plain limits first, bytes and sides, and only then has Measure scan the
 * markup for elements and nesting. Last come two products that stand for drawing time, so a
 * picture within each single limit can still be refused for the combination. The first limit
 * passed decides the message.
 */
#include "platform/core/svg_budget.h"

#include <cctype>

namespace platform {
namespace {

struct Markup {
    std::size_t elements = 0;
    int deepest = 0;
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The numbers written anywhere in the text: runs of digits, a decimal point inside one.
std::size_t CountNumbers(std::string_view text) {
    std::size_t numbers = 0;
    bool inNumber = false;
    for (const char c : text) {
        // A point counts only after a digit, and a second one does not split the run: "10,20"
        // gives two numbers, ".5" one, "1.5.2" one, and "1e5" two.
        const bool part = IsDigit(c) || (inNumber && c == '.');
        numbers += part && !inNumber ? 1 : 0;
        inNumber = part;
    }
    return numbers;
}

// The end of the construct that opens at `at` with `open` and closes with `close`; the end of
// the text when it never closes.
std::size_t SkipPast(std::string_view text, std::size_t at, std::string_view close) {
    const std::size_t end = text.find(close, at);
    // The text's size as the answer makes the caller's next search find nothing, which ends its
    // scan.
    return end == std::string_view::npos ? text.size() : end + close.size();
}

// Counts the elements and their deepest nesting, stopping once either is over the budget.
// Comments, CDATA, declarations and processing instructions hold no elements; a quoted '>'
// inside a tag does not end it.
Markup Measure(std::string_view text) {
    Markup markup;
    int depth = 0;
    std::size_t at = text.find('<');
    while (at != std::string_view::npos && at + 1 < text.size()) {
        const char next = text[at + 1];
        if (text.substr(at, 4) == "<!--") {
            at = SkipPast(text, at + 4, "-->");
        } else if (text.substr(at, 9) == "<![CDATA[") {
            at = SkipPast(text, at + 9, "]]>");
        } else if (next == '!' || next == '?') {
            at = SkipPast(text, at + 2, ">");
        } else if (next == '/') {
            --depth;
            at = SkipPast(text, at + 2, ">");
        } else if (std::isalpha(static_cast<unsigned char>(next)) != 0 || next == '_') {
            ++markup.elements;
            char quote = 0;
            std::size_t end = at + 1;
            for (; end < text.size(); ++end) {
                const char c = text[end];
                if (quote != 0) {
                    // Only the quote character that opened the value closes it, so an apostrophe
                    // inside double quotes is plain text.
                    quote = c == quote ? 0 : quote;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                }
            }
            // A self-closed element is counted but adds no depth, since no closing tag will take
            // it back: "<g><path/></g>" gives two elements and a deepest nesting of 1.
            const bool selfClosed = end < text.size() && text[end - 1] == '/';
            if (!selfClosed && ++depth > markup.deepest) {
                markup.deepest = depth;
            }
            // The counts are partial after this early return, which is why the messages for these
            // two limits say "more than" and "deeper than" and give no total.
            if (markup.elements > SvgBudget::kMaxElements ||
                markup.deepest > SvgBudget::kMaxDepth) {
                return markup;
            }
            at = end + 1;
        } else {
            // Steps over a '<' that opens nothing, such as one before a space; otherwise the
            // search below would find the same one for ever.
            ++at;
        }
        at = text.find('<', at);
    }
    return markup;
}

}  // namespace

std::optional<std::string> SvgBudget::Check(std::string_view bytes, const PictureHeader& header) {
    if (bytes.size() > kMaxBytes) {
        return "the SVG picture is " + std::to_string(bytes.size()) + " bytes, over the limit of " +
               std::to_string(kMaxBytes);
    }
    if (header.width > kMaxSide || header.height > kMaxSide) {
        return "the SVG picture declares " + std::to_string(header.width) + "x" +
               std::to_string(header.height) + " pixels, over the limit of " +
               std::to_string(kMaxSide) + " a side";
    }
    const Markup markup = Measure(bytes);
    if (markup.elements > kMaxElements) {
        return "the SVG picture holds more than " + std::to_string(kMaxElements) + " elements";
    }
    if (markup.deepest > kMaxDepth) {
        return "the SVG picture nests deeper than " + std::to_string(kMaxDepth) + " levels";
    }
    const std::size_t numbers = CountNumbers(bytes);
    // At 1000 rows 60,000 numbers just pass; at the full 1024 rows 58,593 do.
    if (static_cast<double>(numbers) * header.height > kMaxNumberRows) {
        return "the SVG picture's " + std::to_string(numbers) + " numbers over " +
               std::to_string(header.height) + " rows would take too long to draw";
    }
    const double pixels = static_cast<double>(header.width) * header.height;
    // At 1024x1024, 1,048,576 pixels, 152 elements pass and 153 do not; the full 4000 elements fit
    // only up to 40,000 pixels, say 200x200.
    if (static_cast<double>(markup.elements) * pixels > kMaxElementPixels) {
        return "the SVG picture's " + std::to_string(markup.elements) + " elements over " +
               std::to_string(header.width) + "x" + std::to_string(header.height) +
               " pixels would take too long to draw";
    }
    return std::nullopt;
}

}  // namespace platform
