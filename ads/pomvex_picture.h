#pragma once
// A picture made from a downloaded image: the whole image, its pivot at the lower-left corner.
// The encoded bytes are kept as downloaded, with the pixels they decoded to when they arrived;
// an image shows them through the picture store.

#include <memory>
#include <string>

#include "platform/core/decoded_picture.h"
#include "platform/core/math.h"

struct PomvexPicture {
    std::shared_ptr<const std::string> bytes;  // null: no picture
    platform::Vector2 pivot;
    // Null until decoded: the picture store decodes the bytes when an image first shows them.
    std::shared_ptr<const platform::DecodedPicture> decoded;

    bool empty() const { return bytes == nullptr; }
    bool operator==(const PomvexPicture& other) const {
        return bytes == other.bytes && pivot == other.pivot;
    }

    // The whole of `body`, pivot (0, 0).
    static PomvexPicture FromBytes(std::string body,
                                   std::shared_ptr<const platform::DecodedPicture> decoded = {}) {
        return {
            std::make_shared<const std::string>(std::move(body)), {0.0f, 0.0f}, std::move(decoded)};
    }
};
