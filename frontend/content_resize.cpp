#include "frontend/content_resize.h"

#include <charconv>
#include <string>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"

namespace {

constexpr float kSetDelay = 0.2f;

std::string FormatNumber(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

const platform::HandlerTable& ContentResize::Handlers() const {
    static const platform::HandlerTable table("ContentResize",
                                              {platform::Handler("Set", &ContentResize::Set)});
    return table;
}

void ContentResize::OnEnable() {
    Invoke("Set", kSetDelay);
}

void ContentResize::Set() {
    if (Transform == nullptr) {
        return;
    }
    const platform::Vector2 block = Transform->sizeDelta();
    const float panel = DownPanel != nullptr ? DownPanel->sizeDelta().y : 0.0f;
    if (auto* content = gameObject().GetComponent<platform::RectTransform>()) {
        content->SetSizeDelta({block.x, block.y + panel});
    }
    // Read anew: resizing the content moves a text block anchored to it.
    const float height = Transform->sizeDelta().y;
    platform::Log::Write("Transform.sizeDelta.y " + FormatNumber(height));
    Transform->SetAnchoredPosition({Transform->anchoredPosition().x, -height * 0.5f});
    if (Scroll != nullptr) {
        Scroll->SetVerticalNormalizedPosition(1.0f);
    }
}
