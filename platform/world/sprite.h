#pragma once
// A picture: an SVG under content/art and the size it is drawn at when nothing stretches it.

#include <string>

#include "platform/core/math.h"

namespace platform {

struct Sprite {
    std::string art;  // path under content/art, e.g. "hero/vellor_0.svg"; empty = no picture
    Vector2 size;     // natural size: world units for world sprites, canvas units for UI images

    bool empty() const { return art.empty(); }
    bool operator==(const Sprite&) const = default;
};

}  // namespace platform
