/*
 * Sends pointer clicks and presses from code through one interactable check before the event
 * fires.
 */
#include "platform/ui/button.h"

namespace platform {

void Button::Press() {
    if (IsInteractable()) {
        onClick_.Invoke();
    }
}

void Button::OnPointerClick(const PointerEvent& /*event*/) {
    Press();
}

}  // namespace platform
