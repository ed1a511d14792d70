#pragma once
// The shortest text that reads back as the same float: std::to_chars where the library has the
// floating-point overloads, else the shortest %g precision that round-trips (the web
// toolchain's libc++).

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace platform {

inline std::to_chars_result ToCharsShortest(char* first, char* last, float value) {
#if defined(__cpp_lib_to_chars) || !defined(_LIBCPP_VERSION)
    return std::to_chars(first, last, value);
#else
    const int size = static_cast<int>(last - first);
    int written = 0;
    for (int precision = 1; precision <= 9; ++precision) {
        written = std::snprintf(first, static_cast<std::size_t>(size), "%.*g", precision,
                                static_cast<double>(value));
        if (written < 0 || written >= size) {
            return {last, std::errc::value_too_large};
        }
        if (std::strtof(first, nullptr) == value) {
            break;
        }
    }
    return {first + written, std::errc()};
#endif
}

}  // namespace platform
