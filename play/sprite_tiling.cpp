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
    _TiledSprite = gameObject().GetComponent<platform::SpriteRenderer>();
    if (_TiledSprite != nullptr) {
        spriteSize_Y = _TiledSprite->size().y;
    }
    _Animator = gameObject().GetComponent<platform::Animator>();
    if (useAnimationTiling && _Animator != nullptr) {
        _Animator->SetEnabled(true);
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
    const float factor = SpriteTilingHelper::TilingSpeedCoefficient;
    if (useAnimationTiling) {
        if (_Animator != nullptr) {
            _Animator->SetSpeed(animationTilingSpeed * factor * frameTime / fixSpeed);
        }
        return;
    }
    if (_TiledSprite != nullptr) {
        const float width = _TiledSprite->size().x + tilingSpeed * factor * frameTime;
        _TiledSprite->SetSize({width, spriteSize_Y});
    }
}
