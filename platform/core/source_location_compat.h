#pragma once
// The caller's place in the source, for messages that say who asked: the standard type where
// the library has it, else the same from the compiler's builtins (the web toolchain's libc++).

#include <version>

// The library may ship the header without the type (libstdc++ under clang 14), so the feature
// macro decides, not the header's presence.
#if defined(__cpp_lib_source_location)
#include <source_location>
namespace platform {
using SourceLocation = std::source_location;
}  // namespace platform
#else
namespace platform {
class SourceLocation {
public:
    static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                            const char* function = __builtin_FUNCTION(),
                                            unsigned line = __builtin_LINE()) noexcept {
        return SourceLocation(file, function, line);
    }
    constexpr const char* file_name() const noexcept { return file_; }
    constexpr const char* function_name() const noexcept { return function_; }
    constexpr unsigned line() const noexcept { return line_; }
    constexpr unsigned column() const noexcept { return 0; }

private:
    constexpr SourceLocation(const char* file, const char* function, unsigned line)
        : file_(file), function_(function), line_(line) {}
    const char* file_;
    const char* function_;
    unsigned line_;
};
}  // namespace platform
#endif
