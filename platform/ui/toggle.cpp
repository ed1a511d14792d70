/*
 * Keeps an on/off state and its graphic in step. Clicks and both setters meet in Set, which stores
 * the state and updates the graphic before it reports, so a handler sees the finished change.
 */
#include "platform/ui/toggle.h"

#include <nlohmann/json.hpp>

#include "platform/ui/graphic.h"

namespace platform {

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    const bool changed = on != isOn_;
    isOn_ = on;
    // Runs without a change too, bringing the graphic back in line with the state.
    ShowGraphic();
    if (changed && notify) {
        onValueChanged_.Invoke(isOn_);
    }
}

Graphic* Toggle::graphic() const {
    return graphic_.Get();
}

void Toggle::SetGraphic(Graphic* graphic) {
    graphic_ = graphic;
    ShowGraphic();
}

void Toggle::ShowGraphic() const {
    if (Graphic* graphic = graphic_.Get()) {
        graphic->SetEnabled(isOn_);
    }
}

void Toggle::OnPointerClick(const PointerEvent& /*event*/) {
    if (IsInteractable()) {
        SetIsOn(!isOn_);
    }
}

void Toggle::Inspect(nlohmann::json& out) const {
    Selectable::Inspect(out);
    out["isOn"] = isOn_;
    // The same state again, under the key SlideControl uses for its value.
    out["value"] = isOn_;
}

}  // namespace platform
