#pragma once
// The part of the field a screen's camera shows: the smallest view of the window's shape that
// holds `shownArea`, centred on it across and standing on its bottom edge. Without one on the
// screen the camera shows 10 units from the bottom to the top, centred on (0, 0).

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

class Engine;

class CameraView final : public Component {
public:
    // What a window of some shape sees: its middle and its height, in world units.
    struct View {
        Vector2 centre;
        float height = kDefaultHeight;
    };
    static constexpr float kDefaultHeight = 10.0f;

    Rect shownArea() const { return shownArea_; }
    void SetShownArea(Rect area) { shownArea_ = area; }

    // The view of a window `aspect` (width / height) wide.
    View ViewFor(float aspect) const;
    // The view through the first camera among `engine`'s objects, or the default one.
    static View ViewOf(const Engine& engine, float aspect);
    static View DefaultView() { return {}; }

    void Inspect(nlohmann::json& out) const override;

private:
    Rect shownArea_{-8.8889f, -5.0f, 17.7778f, 10.0f};
};

}  // namespace platform
