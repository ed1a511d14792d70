/*
 * Recomputes the layout whenever the component is enabled, and again when a handler asks for it.
 * Both public methods measure the label's preferred height and leave the placing to Fit; they
 * differ only in whether a panel's height is added.
 */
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
    const platform::Label* text = TextComponent.Get();
    const platform::RectTransform* panel = ChecksPanel.Get();
    if (text == nullptr || panel == nullptr) {
        return;
    }
    // For a text of 300 and a panel of 100, Fit receives a height of 400 and a text position of
    // 50. The content then sits at y = -200.
    const float panelHeight = panel->sizeDelta().y;
    Fit(text->preferredHeight() + panelHeight, panelHeight * 0.5f);
}

void TextComponentResize::CallResizeWithoutPanels() {
    if (const platform::Label* text = TextComponent.Get()) {
        Fit(text->preferredHeight(), 0.0f);
    }
}

// The label is dereferenced without a test below, so callers must have checked TextComponent
// first, as both do. Content may be unset; then only the text moves. Widths and x positions are
// kept.
void TextComponentResize::Fit(float height, float textY) const {
    if (platform::RectTransform* content = Content.Get()) {
        content->SetSizeDelta({content->sizeDelta().x, height});
        content->SetAnchoredPosition({content->anchoredPosition().x, -height * 0.5f});
    }
    platform::RectTransform& textRect = TextComponent->rectTransform();
    textRect.SetAnchoredPosition({textRect.anchoredPosition().x, textY});
}
