#include "frontend/localized_image.h"

#include "platform/core/engine.h"
#include "platform/ui/image.h"

const platform::HandlerTable& LocalizedImage::Handlers() const {
    static const platform::HandlerTable table("LocalizedImage", {});
    return table;
}

void LocalizedImage::Start() {
    if (TargetImage == nullptr) {
        return;
    }
    // The device language itself, not the text table's last lookup.
    const bool russian = engine().device().IsRussian();
    TargetImage->SetSprite(russian ? ruSprite : engSprite);
    TargetImage->SetNativeSize();
}
