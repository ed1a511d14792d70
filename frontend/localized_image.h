/*
 * Splits a picture component into its checked reference and its behaviour. LocalizedImageRefs
 * holds the target image and reports it as required, and LocalizedImage forwards CheckReferences
 * to it and applies a sprite in Start.
 */
#pragma once
// Shows the Russian or the English version of a picture with lettering, by device language.

#include "platform/core/component.h"
#include "platform/core/component_ref.h"
#include "platform/core/reference_check.h"
#include "platform/ui/image.h"
#include "platform/world/sprite.h"

namespace platform {
class Image;
}

struct LocalizedImageRefs {
    platform::ComponentRef<platform::Image> TargetImage;

    void Check(platform::ReferenceCheck& check) const {
        check.In("LocalizedImage").Require("TargetImage", TargetImage);
    }
};

class LocalizedImage : public platform::Component, public LocalizedImageRefs {
public:
    // Both are read once, in Start; assigning either one later does not change the picture.
    platform::Sprite ruSprite;
    platform::Sprite engSprite;

    const platform::HandlerTable& Handlers() const override;
    void CheckReferences(platform::ReferenceCheck& check) const override { Check(check); }

protected:
    void Start() override;
};
