#include "scenes/caption_fit.h"

#include "platform/core/object.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"

namespace {

constexpr float kStep = 2.0f;

}  // namespace

void CaptionFit::LateUpdate() {
    auto* label = gameObject().GetComponent<platform::Label>();
    if (label == nullptr) {
        return;
    }
    // Measured again only when the text changes: a language's caption is set once.
    if (fitted_ && label->text() == fittedText_) {
        return;
    }
    if (!fitted_) {
        authoredSize_ = label->fontSize();
    }
    fitted_ = true;
    fittedText_ = label->text();
    const platform::Rect box = platform::RectTransform::Of(gameObject()).rect();
    const float smallest = authoredSize_ * minimumShare;
    float size = authoredSize_;
    label->SetFontSize(size);
    while (size - kStep >= smallest && label->preferredHeight(box.width) > box.height) {
        size -= kStep;
        label->SetFontSize(size);
    }
}
