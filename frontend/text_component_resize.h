#pragma once
// Fits a scroll view's content to the height its text label needs, with or without a panel
// above the text.

#include "platform/core/component.h"
#include "platform/core/component_ref.h"
#include "platform/core/reference_check.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"

namespace platform {
class Label;
class RectTransform;
}  // namespace platform

struct TextComponentResizeRefs {
    // Only the start screen's text has a checks panel above it; others leave it unset.
    platform::ComponentRef<platform::RectTransform> ChecksPanel;
    platform::ComponentRef<platform::Label> TextComponent;
    platform::ComponentRef<platform::RectTransform> Content;

    void Check(platform::ReferenceCheck& check) const {
        check.In("TextComponentResize")
            .Require("TextComponent", TextComponent)
            .Require("Content", Content);
    }
};

class TextComponentResize : public platform::Component, public TextComponentResizeRefs {
public:
    bool isStartscreen = false;
    float coeff = 1.0f;

    // Content = text plus the checks panel above it.
    void CallResize();
    // Content = text alone.
    void CallResizeWithoutPanels();

    const platform::HandlerTable& Handlers() const override;
    void CheckReferences(platform::ReferenceCheck& check) const override { Check(check); }

protected:
    void OnEnable() override;

private:
    // Gives the content `height`, centred below its top edge, and puts the text at `textY`.
    void Fit(float height, float textY) const;
};
