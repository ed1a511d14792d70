#pragma once
// Fits a scroll view's content to its text block (and a panel below it) a moment after it is
// shown, then scrolls the view to its top.

#include "platform/core/component.h"
#include "platform/core/component_ref.h"
#include "platform/core/reference_check.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"

namespace platform {
class RectTransform;
class ScrollView;
}  // namespace platform

struct ContentResizeRefs {
    // A view that needs no scrolling back, or has no panel below its text, leaves these unset.
    platform::ComponentRef<platform::ScrollView> Scroll;
    platform::ComponentRef<platform::RectTransform> Transform;
    platform::ComponentRef<platform::RectTransform> DownPanel;

    void Check(platform::ReferenceCheck& check) const {
        check.In("ContentResize").Require("Transform", Transform);
    }
};

class ContentResize : public platform::Component, public ContentResizeRefs {
public:
    const platform::HandlerTable& Handlers() const override;
    void CheckReferences(platform::ReferenceCheck& check) const override { Check(check); }

protected:
    void OnEnable() override;

private:
    // Run by name 0.2 s after the object is shown, once the text block has its size.
    void Set();
};
