#pragma once
// A pressable control: a click (or Press) calls its authored bindings, then its listeners.

#include "platform/ui/control_event.h"
#include "platform/ui/selectable.h"

namespace platform {

class Button final : public Selectable {
public:
    ControlEvent<>& onClick() { return onClick_; }

    // A press from code or automation; nothing happens when the button is not interactable.
    void Press();

    void OnPointerClick(const PointerEvent& event) override;
    void CheckReferences(ReferenceCheck& check) const override { onClick_.CheckBindings(check); }

private:
    ControlEvent<> onClick_;
};

}  // namespace platform
