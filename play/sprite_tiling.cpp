/*
 * Animates a backdrop layer with one endless coroutine that Start launches after looking up the
 * layer's sprite renderer and animator. Each frame TilingStep either sets the animator's speed or
 * widens the sprite, as useAnimationTiling says, scaled by the shared speed factor.
 */
#include "play/sprite_tiling.h"

#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/world/animator.h"
#include "platform/world/sprite_renderer.h"
#include "play/sprite_tiling_helper.h"

const platform::HandlerTable& SpriteTiling::Handlers() const {
    static const platform::HandlerTable table("SpriteTiling", {});
    return table;
}

void SpriteTiling::Start() {
    platform::SpriteRenderer* tiled = gameObject().GetComponent<platform::SpriteRenderer>();
    _TiledSprite = tiled;
    if (tiled != nullptr) {
        // Read once, since every later SetSize writes this height back and only the width may
        // change.
        spriteSize_Y = tiled->size().y;
    }
    platform::Animator* animator = gameObject().GetComponent<platform::Animator>();
    _Animator = animator;
    if (useAnimationTiling && animator != nullptr) {
        animator->SetEnabled(true);
    }
    StartCoroutine(Tiling());
}

platform::Routine SpriteTiling::Tiling() {
    for (;;) {
        TilingStep();
        co_await platform::WaitForFrame();
    }
}

void SpriteTiling::TilingStep() const {
    // Game time: both modes stand still while the game is frozen.
    const float frameTime = platform::Time::deltaTime();
    // Read afresh each step, so a change of the shared factor shows from the next frame on.
    const float factor = SpriteTilingHelper::TilingSpeedCoefficient;
    if (useAnimationTiling) {
        if (platform::Animator* animator = _Animator.Get()) {
            animator->SetSpeed(animationTilingSpeed * factor * frameTime / fixSpeed);
        }
        return;
    }
    if (platform::SpriteRenderer* tiled = _TiledSprite.Get()) {
        // The growth adds up on the current width: with tilingSpeed 1, factor 2 and a frame of
        // 0.02 s, a width of 10 becomes 10.04.
        const float width = tiled->size().x + tilingSpeed * factor * frameTime;
        tiled->SetSize({width, spriteSize_Y});
    }
}
