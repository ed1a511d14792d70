/*
 * Picks one of two sprites once, in Start, and does nothing without a target image.
 */
#include "frontend/localized_image.h"

#include "platform/core/engine.h"
#include "platform/ui/image.h"

const platform::HandlerTable& LocalizedImage::Handlers() const {
    static const platform::HandlerTable table("LocalizedImage", {});
    return table;
}

void LocalizedImage::Start() {
    platform::Image* image = TargetImage.Get();
    if (image == nullptr) {
        return;
    }
    // The device language itself, not the text table's last lookup.
    const bool russian = engine().device().IsRussian();
    image->SetSprite(russian ? ruSprite : engSprite);
    // Must follow SetSprite: the size is taken from the sprite now set, and the two versions may
    // differ in size.
    image->SetNativeSize();
}
