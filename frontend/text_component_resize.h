#pragma once
// Fits a scroll view's content to the height its text label needs, with or without a panel
// above the text.

#include "platform/core/component.h"

namespace platform {
class Label;
class RectTransform;
}  // namespace platform

class TextComponentResize : public platform::Component {
public:
    platform::RectTransform* ChecksPanel = nullptr;
    platform::Label* TextComponent = nullptr;
    platform::RectTransform* Content = nullptr;
    bool isStartscreen = false;
    float coeff = 1.0f;

    // Content = text plus the checks panel above it.
    void CallResize();
    // Content = text alone.
    void CallResizeWithoutPanels();

    const platform::HandlerTable& Handlers() const override;

protected:
    void OnEnable() override;

private:
    // Gives the content `height`, centred below its top edge, and puts the text at `textY`.
    void Fit(float height, float textY) const;
};
