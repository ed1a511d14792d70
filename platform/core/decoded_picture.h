#pragma once
// A downloaded picture's pixels, decoded once as it arrived: 8-bit RGBA, rows top to bottom,
// not premultiplied. Without pixels the picture was only checked (no host decodes).

#include <cstdint>
#include <vector>

namespace platform {

struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, or empty
};

}  // namespace platform
