#pragma once
// Shows the Russian or the English version of a picture with lettering, by device language.

#include "platform/core/component.h"
#include "platform/world/sprite.h"

namespace platform {
class Image;
}

class LocalizedImage : public platform::Component {
public:
    platform::Image* TargetImage = nullptr;
    platform::Sprite ruSprite;
    platform::Sprite engSprite;

    const platform::HandlerTable& Handlers() const override;

protected:
    void Start() override;
};
