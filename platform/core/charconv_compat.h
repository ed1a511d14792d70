#pragma once
// Floating-point text conversions: std::to_chars and std::from_chars where the library has
// their floating-point overloads, else the C library doing the same (the web toolchain's
// libc++, which has only the integer ones). The C library versions are always built, so the
// desktop tests hold them to the standard ones.

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform {

// The shortest text that reads back as the same float, fixed or scientific, whichever is
// shorter (fixed on a tie), as std::to_chars writes it.
inline std::to_chars_result ToCharsShortestWithPrintf(char* first, char* last, float value) {
    constexpr int kMaxDigits = 9;          // enough for every float
    constexpr int kMaxFixedDecimals = 50;  // past the smallest subnormal's
    char scientific[32];
    char fixed[64];
    int scientificLength = 0;
    for (int digits = 1; digits <= kMaxDigits; ++digits) {
        scientificLength = std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1,
                                         static_cast<double>(value));
        if (std::strtof(scientific, nullptr) == value) {
            break;
        }
    }
    int fixedLength = 0;
    for (int decimals = 0; decimals <= kMaxFixedDecimals; ++decimals) {
        fixedLength =
            std::snprintf(fixed, sizeof fixed, "%.*f", decimals, static_cast<double>(value));
        if (fixedLength >= static_cast<int>(sizeof fixed) || std::strtof(fixed, nullptr) == value) {
            break;
        }
    }
    const bool useFixed = fixedLength < static_cast<int>(sizeof fixed) &&
                          std::strtof(fixed, nullptr) == value && fixedLength <= scientificLength;
    const char* text = useFixed ? fixed : scientific;
    const int length = useFixed ? fixedLength : scientificLength;
    if (length > last - first) {
        return {last, std::errc::value_too_large};
    }
    std::copy(text, text + length, first);
    return {first + length, std::errc()};
}

// A decimal number read as std::from_chars reads one: no leading space or plus sign, no hex.
inline std::from_chars_result FromCharsWithStrtod(const char* first, const char* last,
                                                  double& value) {
    if (first == last || *first == '+' || *first == ' ' || (*first >= '\t' && *first <= '\r')) {
        return {first, std::errc::invalid_argument};
    }
    const std::string text(first, last);
    const char* digits = text.c_str() + (text[0] == '-' ? 1 : 0);
    if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        value = text[0] == '-' ? -0.0 : 0.0;  // the 0 is read, the x stops it
        return {first + (digits + 1 - text.c_str()), std::errc()};
    }
    errno = 0;
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) {
        return {first, std::errc::invalid_argument};
    }
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) {
        return {stop, std::errc::result_out_of_range};
    }
    value = parsed;
    return {stop, std::errc()};
}

inline std::to_chars_result ToCharsShortest(char* first, char* last, float value) {
#if defined(__cpp_lib_to_chars) || !defined(_LIBCPP_VERSION)
    return std::to_chars(first, last, value);
#else
    return ToCharsShortestWithPrintf(first, last, value);
#endif
}

inline std::from_chars_result FromChars(const char* first, const char* last, double& value) {
#if defined(__cpp_lib_to_chars) || !defined(_LIBCPP_VERSION)
    return std::from_chars(first, last, value);
#else
    return FromCharsWithStrtod(first, last, value);
#endif
}

}  // namespace platform
