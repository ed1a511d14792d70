/*
 * Checks and mends UTF-8 by walking the text a character at a time. CharacterLength judges the
 * front of what is left and gives either a valid length or the number of bytes to give up. IsValid
 * stops at the first failure, Repaired puts U+FFFD there and goes on, and OneLine escapes the
 * control characters of the repaired text.
 */
#include "platform/core/utf8.h"

#include <cstdint>

namespace platform {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool InRange(std::uint8_t byte, std::uint8_t low, std::uint8_t high) {
    return byte >= low && byte <= high;
}

// The length of the valid character at the start of `text`, or 0 with `invalid` set to the
// length of its longest valid-looking start (at least 1), which one U+FFFD replaces.
std::size_t CharacterLength(std::string_view text, std::size_t& invalid) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and break the range
    // checks.
    const auto byte = [&text](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    // Needs at least one byte; both callers loop only while some text is left.
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    // Stays 0 for a byte that cannot lead, such as 0x80 or 0xC0: the loop below is then skipped
    // and that one byte is invalid.
    std::size_t length = 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;  // the range of the second byte
    if (InRange(lead, 0xC2, 0xDF)) {
        length = 2;
    } else if (InRange(lead, 0xE0, 0xEF)) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (InRange(lead, 0xF0, 0xF4)) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing past U+10FFFF
    }
    std::size_t matched = 1;
    // For E2 82 41 this stops at 2 of 3 bytes, so those two become one U+FFFD and 41 is read
    // afresh as "A".
    while (matched < length && matched < text.size() &&
           InRange(byte(matched), matched == 1 ? low : 0x80, matched == 1 ? high : 0xBF)) {
        ++matched;
    }
    if (length != 0 && matched == length) {
        return length;
    }
    invalid = matched;
    return 0;
}

}  // namespace

bool Utf8::IsValid(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        std::size_t invalid = 0;
        const std::size_t length = CharacterLength(text.substr(at), invalid);
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

std::string Utf8::Repaired(std::string_view text) {
    if (IsValid(text)) {
        return std::string(text);
    }
    std::string repaired;
    // U+FFFD takes three bytes and may replace a single one, so the result can outgrow the input.
    repaired.reserve(text.size() + 8);
    for (std::size_t at = 0; at < text.size();) {
        std::size_t invalid = 0;
        const std::size_t length = CharacterLength(text.substr(at), invalid);
        if (length == 0) {
            repaired += kReplacement;
            at += invalid;
        } else {
            repaired += text.substr(at, length);
            at += length;
        }
    }
    return repaired;
}

std::string Utf8::OneLine(std::string_view text) {
    const std::string repaired = Repaired(text);
    std::string line;
    line.reserve(repaired.size());
    constexpr char kHex[] = "0123456789ABCDEF";
    for (const char c : repaired) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (c == '\n') {
            line += "\\n";
        } else if (c == '\r') {
            line += "\\r";
        } else if (c == '\t') {
            line += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            line += "\\x";
            line += kHex[byte >> 4];
            line += kHex[byte & 0x0F];
        } else {
            line += c;
        }
    }
    return line;
}

}  // namespace platform
