#include "frontend/text_component_resize.h"

#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"

const platform::HandlerTable& TextComponentResize::Handlers() const {
    static const platform::HandlerTable table(
        "TextComponentResize", {platform::Handler("CallResize", &TextComponentResize::CallResize),
                                platform::Handler("CallResizeWithoutPanels",
                                                  &TextComponentResize::CallResizeWithoutPanels)});
    return table;
}

void TextComponentResize::OnEnable() {
    if (isStartscreen) {
        CallResize();
    } else {
        CallResizeWithoutPanels();
    }
}

void TextComponentResize::CallResize() {
    if (TextComponent == nullptr || ChecksPanel == nullptr) {
        return;
    }
    const float text = TextComponent->preferredHeight();
    const float panel = ChecksPanel->sizeDelta().y;
    Fit(text + panel, panel * 0.5f);
}

void TextComponentResize::CallResizeWithoutPanels() {
    if (TextComponent == nullptr) {
        return;
    }
    Fit(TextComponent->preferredHeight(), 0.0f);
}

void TextComponentResize::Fit(float height, float textY) const {
    if (Content != nullptr) {
        Content->SetSizeDelta({Content->sizeDelta().x, height});
        Content->SetAnchoredPosition({Content->anchoredPosition().x, -height * 0.5f});
    }
    platform::RectTransform& textRect = TextComponent->rectTransform();
    textRect.SetAnchoredPosition({textRect.anchoredPosition().x, textY});
}
