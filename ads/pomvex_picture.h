#pragma once
// A picture made from a downloaded image: the whole image, its pivot at the lower-left corner.
// The encoded bytes are kept as downloaded; an image shows them through the picture store.

#include <memory>
#include <string>

#include "platform/core/math.h"

struct PomvexPicture {
    std::shared_ptr<const std::string> bytes;  // null: no picture
    platform::Vector2 pivot;

    bool empty() const { return bytes == nullptr; }
    bool operator==(const PomvexPicture& other) const {
        return bytes == other.bytes && pivot == other.pivot;
    }

    // The whole of `body`, pivot (0, 0).
    static PomvexPicture FromBytes(std::string body) {
        return {std::make_shared<const std::string>(std::move(body)), {0.0f, 0.0f}};
    }
};
