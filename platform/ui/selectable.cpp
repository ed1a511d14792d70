/*
 * Keeps a control's interactable flag and pressed flag, derives one state from them and shows it
 * as a tint on a graphic. The state is computed on demand rather than stored, so each method that
 * changes a flag, the colors or the target must call ApplyTint afterwards for the graphic to
 * follow.
 */
#include "platform/ui/selectable.h"

#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/label.h"

namespace platform {

void Selectable::SetInteractable(bool interactable) {
    interactable_ = interactable;
    // Drops a press in progress, so the control doesn't come back as pressed when it is made
    // interactable again.
    if (!interactable) {
        pointerDown_ = false;
    }
    ApplyTint();
}

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled();
}

Graphic* Selectable::targetGraphic() const {
    // Comparing with an empty reference tells a graphic that was never set from a set one that was
    // destroyed; only the first falls back to the object's own graphic.
    if (targetGraphic_ == ComponentRef<Graphic>()) {
        return gameObject().GetComponent<Graphic>();
    }
    return targetGraphic_.Get();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    targetGraphic_ = graphic;
    ApplyTint();
}

void Selectable::SetColors(const ColorBlock& colors) {
    colors_ = colors;
    ApplyTint();
}

// Disabled wins over pressed. Only the flag is read, so an inactive control that is still
// interactable reads as normal.
Selectable::State Selectable::state() const {
    if (!interactable_) {
        return State::Disabled;
    }
    return pointerDown_ ? State::Pressed : State::Normal;
}

void Selectable::OnPointerDown(const PointerEvent& /*event*/) {
    if (IsInteractable()) {
        pointerDown_ = true;
        ApplyTint();
    }
}

// Needs no interactable check: a release clears the press whatever the control's state.
void Selectable::OnPointerUp(const PointerEvent& /*event*/) {
    pointerDown_ = false;
    ApplyTint();
}

void Selectable::ApplyTint() const {
    Graphic* graphic = targetGraphic();
    if (graphic == nullptr) {
        return;
    }
    switch (state()) {
        case State::Normal:
            graphic->SetTint(colors_.normal);
            break;
        case State::Pressed:
            graphic->SetTint(colors_.pressed);
            break;
        case State::Disabled:
            graphic->SetTint(colors_.disabled);
            break;
    }
}

void Selectable::OnEnable() {
    ApplyTint();
}

void Selectable::OnDisable() {
    // Cleared before the tint is applied, so the graphic isn't left with the pressed color.
    pointerDown_ = false;
    ApplyTint();
    engine().Module<EventSystem>().Forget(*this);
}

// A set label that has been destroyed falls back to the search, unlike the target graphic.
Label* Selectable::caption() const {
    if (Label* set = caption_.Get()) {
        return set;
    }
    std::vector<Label*> labels;
    gameObject().GetComponentsInChildren(labels, true);
    return labels.empty() ? nullptr : labels.front();
}

void Selectable::SetCaption(Label* label) {
    caption_ = label;
}

void Selectable::Inspect(nlohmann::json& out) const {
    out["interactable"] = interactable_;
    if (const Label* label = caption()) {
        out["caption"] = label->text();
    }
}

}  // namespace platform
