// The C library stand-ins for the floating-point charconv overloads (used where the standard
// library lacks them) must read and write numbers exactly as the standard ones do.

#include "platform/core/charconv_compat.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace {

// Runs each text through both parsers and compares the error code, the number of characters used
// and, on success, the value.
TEST(CharconvCompat, FromCharsMatchesTheStandardOne) {
    // Several texts are ones strtod alone would read differently: it accepts a leading plus sign
    // or white space and reads 0x1A as hexadecimal, where from_chars refuses the first two and
    // stops after the 0 of the third.
    constexpr std::array<std::string_view, 22> kTexts = {
        "1", "0.25", "-3.5", "1e3",  "2.5E-2", "1.5x",  "",    "+1",  " 1",  "\t2", "x",
        "-", ".5",   "5.",   "0x1A", "-0x10",  "1e999", "inf", "nan", "1/4", "007", "1e",
    };
    for (const std::string_view text : kTexts) {
        double expected = 42.0;
        double actual = 42.0;
        const auto want = std::from_chars(text.data(), text.data() + text.size(), expected);
        const auto got =
            platform::FromCharsWithStrtod(text.data(), text.data() + text.size(), actual);
        SCOPED_TRACE(std::string(text));
        EXPECT_EQ(got.ec, want.ec);
        // The distance from the start shows where parsing stopped, for example 3 for "1.5x".
        EXPECT_EQ(got.ptr - text.data(), want.ptr - text.data());
        // NaN never equals itself, so for that text just the error code and length are compared.
        if (want.ec == std::errc() && !std::isnan(expected)) {
            EXPECT_EQ(actual, expected);
        }
    }
}

TEST(CharconvCompat, ShortestTextMatchesTheStandardOne) {
    constexpr std::array<float, 9> kValues = {0.0f,        0.2f,   1.0f,  -3.75f, 123.5f,
                                              1.0f / 3.0f, 640.0f, 1e-7f, 3.4e38f};
    for (const float value : kValues) {
        std::array<char, 32> want{};
        std::array<char, 32> got{};
        const auto standard = std::to_chars(want.data(), want.data() + want.size(), value);
        const auto stand_in =
            platform::ToCharsShortestWithPrintf(got.data(), got.data() + got.size(), value);
        ASSERT_EQ(stand_in.ec, std::errc());
        // to_chars writes no terminating zero, so the text is cut at the returned pointer; the
        // string then supplies the terminator strtof needs.
        const std::string text(got.data(), stand_in.ptr);
        SCOPED_TRACE(text);
        // Reading the text back must give the identical float, not merely a close one.
        EXPECT_EQ(std::strtof(text.c_str(), nullptr), value);
        EXPECT_EQ(text, std::string(want.data(), standard.ptr));
    }
}

TEST(CharconvCompat, ShortestTextReportsABufferTooSmall) {
    // 0.125 takes five characters, so three cannot hold it.
    std::array<char, 3> small{};
    const auto result =
        platform::ToCharsShortestWithPrintf(small.data(), small.data() + small.size(), 0.125f);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
}

}  // namespace
