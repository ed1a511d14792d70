#pragma once
// A looping frame-by-frame picture animation on a UI image or a world sprite, each frame held
// for a delay in game or real time.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/component_ref.h"
#include "platform/ui/image.h"
#include "platform/world/sprite.h"
#include "platform/world/sprite_renderer.h"

namespace platform {
class Image;
class SpriteRenderer;
class Visual;
}  // namespace platform

class Animation2D_SimpleCycle : public platform::Component {
public:
    bool unsclaedTime = false;
    bool useImageComponent = true;
    // Looked up on the own object when not authored; either may be removed before this loop.
    platform::ComponentRef<platform::Image> _Image;
    platform::ComponentRef<platform::SpriteRenderer> _WorldSprite;
    std::vector<platform::Sprite> Sprites;
    float delayTime = 0.0f;
    bool isPause = false;
    int i = 0;

    // Back to the first frame; addresses the image target only.
    void ResetFrames();

    const platform::HandlerTable& Handlers() const override;

protected:
    void OnEnable() override;
    // Switching only the component off must not leave its loop running next to a new one.
    void OnDisable() override;

private:
    platform::Routine SpriteAnimPauseSecFrame_Image();
    platform::Routine SpriteAnimPauseSecFrame_Image_Unsclaed();
    platform::Routine SpriteAnimPauseSecFrame_WorldSprite();
    platform::Routine SpriteAnimPauseSecFrame_WorldSprite_Unsclaed();
    // The one loop behind the four routines: they differ only in target and clock.
    template <class Target>
    platform::Routine Cycle(platform::ComponentRef<Target> target, bool realTime);
};
