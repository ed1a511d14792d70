#pragma once
// A hero's place in the character strip: the hero copy is a world object, so each frame it is
// put where its slot's rectangle stands on the window, sized by the slot's height, and faded
// with the slot's picture (locked heroes stand dim).

#include "platform/core/component.h"
#include "platform/core/component_ref.h"
#include "platform/core/object_ref.h"

namespace platform {
class Canvas;
class Image;
}  // namespace platform

struct ChooseHeroSlotRefs {
    platform::ObjectRef Hero;
    platform::ComponentRef<platform::Image> Picture;
    platform::ComponentRef<platform::Canvas> Canvas;

    void Check(platform::ReferenceCheck& check) const;
};

class ChooseHeroSlot : public platform::Component, public ChooseHeroSlotRefs {
public:
    // The hero's height in world units at scale 1, feet to the top of the head.
    float heroHeight = 3.0f;

protected:
    void LateUpdate() override;
    void CheckReferences(platform::ReferenceCheck& check) const override;

private:
    // The alpha last written to the hero's parts; below 0 before the first frame.
    float shownAlpha_ = -1.0f;
};
