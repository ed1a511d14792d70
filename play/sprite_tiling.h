#pragma once
// Makes a backdrop layer look like it runs past: widens its tiled sprite every frame, or drives
// its animation, at the level's global speed factor.

#include "platform/core/component.h"

namespace platform {
class Animator;
class SpriteRenderer;
}  // namespace platform

class SpriteTiling : public platform::Component {
public:
    platform::SpriteRenderer* _TiledSprite = nullptr;
    float spriteSize_Y = 0.0f;
    float tilingSpeed = 1.0f;
    bool useAnimationTiling = false;
    float animationTilingSpeed = 1.0f;
    platform::Animator* _Animator = nullptr;
    float fixSpeed = 1.0f;

    const platform::HandlerTable& Handlers() const override;

protected:
    void Start() override;

private:
    platform::Routine Tiling();
    void TilingStep() const;
};
