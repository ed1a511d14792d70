#pragma once
// The hero's reactions to enemies that reach it: a smile for a paid rune, a blink (two fades of
// its sprites' opacity) for a lost star.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/component_ref.h"

namespace platform {
class Animator;
class ReferenceCheck;
class SpriteRenderer;
}  // namespace platform

// What the hero template wires.
struct CharacterCtrlRefs {
    platform::ComponentRef<platform::Animator> FaceAnimator;

    void Check(platform::ReferenceCheck& check) const;
};

class CharacterCtrl : public platform::Component, public CharacterCtrlRefs {
public:
    // Found in the hero's children when it starts.
    std::vector<platform::ComponentRef<platform::SpriteRenderer>> SpriteParts;

    void Smile();
    // Starts a blink of its own and returns at once; blinks started close together overlap.
    void GetDamage();

    void CheckReferences(platform::ReferenceCheck& check) const override { Check(check); }
    const platform::HandlerTable& Handlers() const override;

protected:
    void Start() override;

private:
    platform::Routine ChangeAlpha();
    void WriteAlpha(float alpha) const;
};
