#pragma once
// The hero's reactions to enemies that reach it: a smile for a paid rune, a blink (two fades of
// its sprites' opacity) for a lost star.

#include <vector>

#include "platform/core/component.h"

namespace platform {
class Animator;
class SpriteRenderer;
}  // namespace platform

class CharacterCtrl : public platform::Component {
public:
    platform::Animator* FaceAnimator = nullptr;
    std::vector<platform::SpriteRenderer*> SpriteParts;

    void Smile();
    // Starts a blink of its own and returns at once; blinks started close together overlap.
    void GetDamage();

    const platform::HandlerTable& Handlers() const override;

protected:
    void Start() override;

private:
    platform::Routine ChangeAlpha();
    void WriteAlpha(float alpha) const;
};
