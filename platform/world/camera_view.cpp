/*
 * Works out which part of the world a window shows, from the first camera's area or a default
 * view.
 */
#include "platform/world/camera_view.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"

namespace platform {

CameraView::View CameraView::ViewFor(float aspect) const {
    // With the default area, an aspect of 1 gives max(10, 17.7778) = 17.7778, and an aspect of 2
    // keeps 10. A zero or negative aspect skips the division.
    const float height =
        aspect > 0.0f ? std::max(shownArea_.height, shownArea_.width / aspect) : shownArea_.height;
    // A narrow window shows more above the area, never less of its ground.
    return {{shownArea_.center().x, shownArea_.y + height * 0.5f}, height};
}

CameraView::View CameraView::ViewOf(const Engine& engine, float aspect) {
    const CameraView* camera = engine.FindObjectOfType<CameraView>();
    return camera != nullptr ? camera->ViewFor(aspect) : DefaultView();
}

void CameraView::Inspect(nlohmann::json& out) const {
    out["shownArea"] = {shownArea_.x, shownArea_.y, shownArea_.width, shownArea_.height};
}

}  // namespace platform
