/*
 * Sizes a scrolling text area to its contents. Each time the component is enabled, OnEnable
 * schedules Set by name; Set then adds up the heights of the text block and the optional panel,
 * lines the block up again and rewinds the scroll view.
 */
#include "frontend/content_resize.h"

#include <string>

#include "platform/core/charconv_compat.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"

namespace {

constexpr float kSetDelay = 0.2f;

std::string FormatNumber(float value) {
    char buffer[32];
    const auto result = platform::ToCharsShortest(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

const platform::HandlerTable& ContentResize::Handlers() const {
    static const platform::HandlerTable table("ContentResize",
                                              {platform::Handler("Set", &ContentResize::Set)});
    return table;
}

void ContentResize::OnEnable() {
    // The string must match the name registered in Handlers.
    Invoke("Set", kSetDelay);
}

void ContentResize::Set() {
    platform::RectTransform* block = Transform.Get();
    if (block == nullptr) {
        return;
    }
    const platform::RectTransform* downPanel = DownPanel.Get();
    const float panel = downPanel != nullptr ? downPanel->sizeDelta().y : 0.0f;
    if (auto* content = gameObject().GetComponent<platform::RectTransform>()) {
        // A 400-high block with a 100-high panel gives 500; without a panel the block's height
        // alone counts.
        content->SetSizeDelta({block->sizeDelta().x, block->sizeDelta().y + panel});
    }
    // Read anew: resizing the content moves a text block anchored to it.
    const float height = block->sizeDelta().y;
    platform::Log::Write("Transform.sizeDelta.y " + FormatNumber(height));
    // A height of 400 gives y = -200, which puts the top edge on the anchor when the pivot is
    // central.
    block->SetAnchoredPosition({block->anchoredPosition().x, -height * 0.5f});
    if (platform::ScrollView* scroll = Scroll.Get()) {
        scroll->SetVerticalNormalizedPosition(1.0f);
    }
}
