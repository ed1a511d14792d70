#pragma once
// Fits a scroll view's content to its text block (and a panel below it) a moment after it is
// shown, then scrolls the view to its top.

#include "platform/core/component.h"

namespace platform {
class RectTransform;
class ScrollView;
}  // namespace platform

class ContentResize : public platform::Component {
public:
    platform::ScrollView* Scroll = nullptr;
    platform::RectTransform* Transform = nullptr;
    platform::RectTransform* DownPanel = nullptr;

    const platform::HandlerTable& Handlers() const override;

protected:
    void OnEnable() override;

private:
    // Run by name 0.2 s after the object is shown, once the text block has its size.
    void Set();
};
