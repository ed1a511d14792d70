#pragma once
// Anything drawn with a colour and perhaps a picture; animations and the UI tint through it.

#include "platform/core/math.h"
#include "platform/world/sprite.h"

namespace platform {

class Visual {
public:
    virtual ~Visual() = default;
    virtual Color color() const = 0;
    virtual void SetColor(Color color) = 0;
    // Labels have no picture and ignore it.
    virtual void SetSprite(const Sprite& /*sprite*/) {}
};

}  // namespace platform
