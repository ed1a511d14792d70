// Outside text made valid UTF-8: every kind of invalid sequence, and one-line log text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/utf8.h"

namespace {

using platform::Utf8;

// Each row gives raw bytes and the text expected after repair. The row list covers valid input,
// which must come back unchanged, as well as broken input.
TEST(Utf8Test, InvalidSequencesBecomeOneReplacementEach) {
    struct Case {
        const char* name;
        std::string text;
        std::string repaired;
    };
    const std::string r = "\xEF\xBF\xBD";
    // A character that begins correctly but is cut off counts as one error: E2 82 at the end gives
    // one replacement. Bytes that cannot form the start of a valid character are replaced one by
    // one, so ED A0 80 gives three, because A0 may not follow ED.
    const std::vector<Case> cases{
        {"ascii", "plain", "plain"},
        {"two to four bytes", "\xD0\xAF \xE2\x82\xAC \xF0\x9F\x98\x80",
         "\xD0\xAF \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"highest code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
        {"stray bytes",
         "a\xFF\xFE"
         "b",
         "a" + r + r + "b"},
        {"lone continuation", "\x80x", r + "x"},
        {"cut-off character at the end", "ok\xE2\x82", "ok" + r},
        {"cut-off character inside", "\xF0\x9F\x98z", r + "z"},
        {"overlong slash", "\xC0\xAF", r + r},
        {"overlong three bytes", "\xE0\x80\xAF", r + r + r},
        {"surrogate", "\xED\xA0\x80", r + r + r},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
        {"nul kept", std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8::Repaired(c.text), c.repaired);
        // Text counts as valid exactly when repair has nothing to change, so no separate flag is
        // needed per row.
        EXPECT_EQ(Utf8::IsValid(c.text), c.text == c.repaired);
        EXPECT_TRUE(Utf8::IsValid(Utf8::Repaired(c.text)));
    }
}

TEST(Utf8Test, OneLineEscapesControlCharacters) {
    EXPECT_EQ(Utf8::OneLine("HTTP/1.1 500 \xFF\r\nFake: line\t\x1B[2J\x7F"),
              "HTTP/1.1 500 \xEF\xBF\xBD\\r\\nFake: line\\t\\x1B[2J\\x7F");
    // Letters outside ASCII are not control characters, so they pass through unescaped.
    EXPECT_EQ(Utf8::OneLine("Привет"), "Привет");
}

// The log keeps every line valid, whatever text went into it.
TEST(Utf8Test, LogLinesAreKeptValid) {
    platform::LogSink log;
    log.SetEchoToStderr(false);
    log.Write("WWW Error: HTTP/1.1 500 \xFF\xFE");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "WWW Error: HTTP/1.1 500 \xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
