#pragma once
// UTF-8 checks for text that comes from outside (a server, a script, an old file): invalid bytes
// become U+FFFD where such text enters, so that nothing later fails on printing it.

#include <string>
#include <string_view>

namespace platform {

struct Utf8 {
    static bool IsValid(std::string_view text);
    // `text` with each invalid sequence (a stray byte, an overlong form, a surrogate, a cut-off
    // character) replaced by one U+FFFD.
    static std::string Repaired(std::string_view text);
    // Repaired and on one line: control characters written as \n, \r, \t or \xNN.
    static std::string OneLine(std::string_view text);
};

}  // namespace platform
