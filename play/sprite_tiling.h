#pragma once
// Makes a backdrop layer look like it runs past: widens its tiled sprite every frame, or drives
// its animation, at the level's global speed factor.

#include "platform/core/component.h"
#include "platform/core/component_ref.h"

namespace platform {
class Animator;
class SpriteRenderer;
}  // namespace platform

class SpriteTiling : public platform::Component {
public:
    // Both found on the layer's own object when it starts.
    platform::ComponentRef<platform::SpriteRenderer> _TiledSprite;
    float spriteSize_Y = 0.0f;
    float tilingSpeed = 1.0f;
    bool useAnimationTiling = false;
    float animationTilingSpeed = 1.0f;
    platform::ComponentRef<platform::Animator> _Animator;
    float fixSpeed = 1.0f;

    const platform::HandlerTable& Handlers() const override;

protected:
    void Start() override;

private:
    platform::Routine Tiling();
    void TilingStep() const;
};
