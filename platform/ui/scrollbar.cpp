/*
 * Gives the slide control a 0-to-1 value, optional snapping to steps, and the track the handle
 * runs in.
 */
#include "platform/ui/scrollbar.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/rect_transform.h"

namespace platform {

float Scrollbar::Clean(float value) const {
    float clean = std::clamp(value, 0.0f, 1.0f);
    if (numberOfSteps_ > 1) {
        const auto intervals = static_cast<float>(numberOfSteps_ - 1);
        // Rounds to the nearest step, both ends included: 5 steps make 4 intervals, so 0.6 becomes
        // 2.4, then 2, then 0.5. A single step would divide by zero, hence the test above.
        clean = std::round(clean * intervals) / intervals;
    }
    return clean;
}

void Scrollbar::SetSize(float size) {
    size_ = std::clamp(size, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int steps) {
    numberOfSteps_ = std::max(0, steps);
    Set(value(), true);
}

Rect Scrollbar::TrackRect() const {
    if (const RectTransform* handle = handleRect()) {
        if (const RectTransform* parent = RectTransform::ParentOf(handle->gameObject())) {
            return parent->WorldRect();
        }
    }
    return RectTransform::Of(gameObject()).WorldRect();
}

}  // namespace platform
