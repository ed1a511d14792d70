/*
 * Cycles a list of sprites on either a UI image or a world sprite, chosen when the component is
 * enabled. OnEnable finds the target and starts one of four thin routines, which all pass through
 * the Cycle template with their target and clock. The frame index is a member, so ResetFrames can
 * rewind a running loop.
 */
#include "frontend/animation_2d_simple_cycle.h"

#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/world/sprite_renderer.h"

const platform::HandlerTable& Animation2D_SimpleCycle::Handlers() const {
    static const platform::HandlerTable table(
        "Animation2D_SimpleCycle",
        {platform::Handler("ResetFrames", &Animation2D_SimpleCycle::ResetFrames)});
    return table;
}

void Animation2D_SimpleCycle::OnEnable() {
    if (useImageComponent) {
        // The lookup comes before the routine starts because Cycle receives the reference as an
        // argument; a later change to the member does not reach a running loop.
        _Image = gameObject().GetComponent<platform::Image>();
        StartCoroutine(unsclaedTime ? SpriteAnimPauseSecFrame_Image_Unsclaed()
                                    : SpriteAnimPauseSecFrame_Image());
    } else {
        _WorldSprite = gameObject().GetComponent<platform::SpriteRenderer>();
        StartCoroutine(unsclaedTime ? SpriteAnimPauseSecFrame_WorldSprite_Unsclaed()
                                    : SpriteAnimPauseSecFrame_WorldSprite());
    }
}

void Animation2D_SimpleCycle::OnDisable() {
    StopAllCoroutines();
}

void Animation2D_SimpleCycle::ResetFrames() {
    // The running delay is not cut short: the loop shows frame 0 again when it ends, and only then
    // moves on.
    i = 0;
    if (platform::Image* image = _Image.Get(); image != nullptr && !Sprites.empty()) {
        image->SetSprite(Sprites[0]);
    }
}

platform::Routine Animation2D_SimpleCycle::SpriteAnimPauseSecFrame_Image() {
    return Cycle(_Image, false);
}

platform::Routine Animation2D_SimpleCycle::SpriteAnimPauseSecFrame_Image_Unsclaed() {
    return Cycle(_Image, true);
}

platform::Routine Animation2D_SimpleCycle::SpriteAnimPauseSecFrame_WorldSprite() {
    return Cycle(_WorldSprite, false);
}

platform::Routine Animation2D_SimpleCycle::SpriteAnimPauseSecFrame_WorldSprite_Unsclaed() {
    return Cycle(_WorldSprite, true);
}

template <class Target>
platform::Routine Animation2D_SimpleCycle::Cycle(platform::ComponentRef<Target> target,
                                                 bool realTime) {
    i = 0;
    for (;;) {
        // With no target or no frames there is nothing to show; the loop still idles.
        Target* visual = target.Get();
        if (!isPause && visual != nullptr && !Sprites.empty()) {
            // Tested right before use, not after the increment, so a list that became shorter
            // during the wait cannot be read past its end.
            if (i >= static_cast<int>(Sprites.size())) {
                i = 0;
            }
            visual->SetSprite(Sprites[static_cast<std::size_t>(i)]);
            ++i;
            if (realTime) {
                co_await platform::WaitForRealSeconds(delayTime);
            } else {
                co_await platform::WaitForSeconds(delayTime);
            }
        }
        // This wait keeps a paused or empty loop from spinning without ever yielding. It also adds
        // a frame to each delay, so a zero delay still shows one sprite at a time.
        co_await platform::WaitForFrame();
    }
}
