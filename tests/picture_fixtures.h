#pragma once
// Encoded pictures built byte by byte: whole ones of any claimed size, and damaged ones.

#include <cstdint>
#include <string>
#include <string_view>

namespace picture_fixtures {

inline std::string Big32(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
            static_cast<char>(value >> 8), static_cast<char>(value)};
}

inline std::string Little16(std::uint32_t value) {
    return {static_cast<char>(value), static_cast<char>(value >> 8)};
}

// A chunk with a zero checksum: the header check reads lengths, not checksums.
inline std::string PngChunk(std::string_view type, std::string_view data) {
    return Big32(static_cast<std::uint32_t>(data.size())) + std::string(type) + std::string(data) +
           Big32(0);
}

inline const std::string kPngSignature("\x89PNG\r\n\x1A\n", 8);

inline std::string PngHeader(std::uint32_t width, std::uint32_t height) {
    return kPngSignature +
           PngChunk("IHDR", Big32(width) + Big32(height) + std::string("\x08\x06\0\0\0", 5));
}

// Signature, header, one data chunk and the end: whole in structure, whatever size it claims.
inline std::string Png(std::uint32_t width, std::uint32_t height) {
    return PngHeader(width, height) + PngChunk("IDAT", "pixels") + PngChunk("IEND", "");
}

inline std::string Jpeg(std::uint32_t width, std::uint32_t height, bool ended = true) {
    const std::string app0 =
        std::string("\xFF\xE0", 2) + Big32(16).substr(2) + "JFIF" + std::string(10, '\0');
    const std::string frame = std::string("\xFF\xC0", 2) + Big32(11).substr(2) + "\x08" +
                              Big32(height).substr(2) + Big32(width).substr(2) +
                              std::string("\x01\x01\x11\x00", 4);
    const std::string scan = std::string("\xFF\xDA", 2) + Big32(8).substr(2) +
                             std::string("\x01\x01\x00\x00\x3F\x00", 6) + "entropy";
    return std::string("\xFF\xD8", 2) + app0 + frame + scan +
           (ended ? std::string("\xFF\xD9", 2) : "");
}

// A screen of `screen` pixels a side holding one frame of `frame` pixels a side.
inline std::string Gif(std::uint32_t screen, std::uint32_t frame, bool ended = true) {
    return "GIF89a" + Little16(screen) + Little16(screen) + std::string("\0\0\0", 3) + "\x2C" +
           Little16(0) + Little16(0) + Little16(frame) + Little16(frame) + std::string("\0", 1) +
           "\x02" + std::string("\x02\x4C\x01\0", 4) + (ended ? ";" : "");
}

inline std::string Svg(std::string_view attributes, bool ended = true) {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" )" + std::string(attributes) + ">" +
           R"(<rect width="1" height="1"/>)" + (ended ? "</svg>" : "");
}

}  // namespace picture_fixtures
