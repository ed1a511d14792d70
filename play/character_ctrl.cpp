/*
 * Shows how the hero feels about what reached it, through a face trigger and a coroutine that
 * fades its sprites. Start collects the sprites, and ChangeAlpha then writes one shared opacity to
 * them step by step, so Start has to run before a blink can be seen.
 */
#include "play/character_ctrl.h"

#include "platform/core/object.h"
#include "platform/core/reference_check.h"
#include "platform/world/animator.h"
#include "platform/world/sprite_renderer.h"

void CharacterCtrlRefs::Check(platform::ReferenceCheck& check) const {
    check.In("CharacterCtrl").Require("FaceAnimator", FaceAnimator);
}

// Built on the first call and shared by all heroes; the strings are the names the methods are
// called by.
const platform::HandlerTable& CharacterCtrl::Handlers() const {
    static const platform::HandlerTable table(
        "CharacterCtrl", {platform::Handler("Smile", &CharacterCtrl::Smile),
                          platform::Handler("GetDamage", &CharacterCtrl::GetDamage)});
    return table;
}

void CharacterCtrl::Start() {
    // Only the parts showing now take part in blinks; one switched on later stays as it is.
    std::vector<platform::SpriteRenderer*> parts;
    gameObject().GetComponentsInChildren(parts);
    SpriteParts.assign(parts.begin(), parts.end());
}

void CharacterCtrl::Smile() {
    if (platform::Animator* face = FaceAnimator.Get()) {
        face->SetTrigger("RuneReaction");
    }
}

void CharacterCtrl::GetDamage() {
    StartCoroutine(ChangeAlpha());
}

platform::Routine CharacterCtrl::ChangeAlpha() {
    // 32-bit floats on purpose: ten steps of 0.03 from 1.0 stay just above 0.7, so each fade
    // takes eleven steps and dips to 0.67.
    const float delay = 0.015f;
    const float step = 0.03f;
    float alphaValue_current = 1.0f;
    const float alphaValue_base = 1.0f;
    const float alphaValue_target = 0.7f;

    // The opacity carries over between blinks: the second fade starts from wherever the first rise
    // ended. Eleven steps of 0.015 s make about 0.165 s of waiting per fade.
    for (int blink = 0; blink < 2; ++blink) {
        while (alphaValue_current > alphaValue_target) {
            alphaValue_current -= step;
            WriteAlpha(alphaValue_current);
            co_await platform::WaitForSeconds(delay);
        }
        while (alphaValue_current < alphaValue_base) {
            alphaValue_current += step;
            WriteAlpha(alphaValue_current);
            co_await platform::WaitForSeconds(delay);
        }
    }
    // Summed float steps need not land exactly on 1.0, so full opacity is written once more at the
    // end.
    WriteAlpha(alphaValue_base);
}

// Reads each sprite's present colour and replaces only the opacity, so a tint set meanwhile
// survives. Sprites that are gone are skipped.
void CharacterCtrl::WriteAlpha(float alpha) const {
    for (const platform::ComponentRef<platform::SpriteRenderer>& ref : SpriteParts) {
        if (platform::SpriteRenderer* part = ref.Get()) {
            part->SetColor(part->color().WithAlpha(alpha));
        }
    }
}
