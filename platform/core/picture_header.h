#pragma once
// What an encoded picture's own bytes say about it, read without decoding: its format and size,
// and whether its structure runs whole to its end. A picture too large to decode is refused on
// this before any pixel memory is asked for.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

class PictureHeader {
public:
    enum class Format { Png, Jpeg, Gif, Svg };

    Format format = Format::Png;
    int width = 0;
    int height = 0;

    // The header of a PNG, JPEG, GIF or SVG picture whose structure (chunks, segments, blocks,
    // the closing tag) is whole; nullopt with the reason in `error` otherwise.
    static std::optional<PictureHeader> Read(std::string_view bytes, std::string& error);
};

}  // namespace platform
