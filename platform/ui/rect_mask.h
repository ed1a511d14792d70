#pragma once
// Clips what its object's children draw, and where they can be hit, to its rectangle (the
// viewport of a scroll view).

#include "platform/core/component.h"

namespace platform {

class RectMask final : public Component {};

}  // namespace platform
