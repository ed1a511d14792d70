/*
 * Switches the referenced window object on when the component awakes; if the reference resolves to
 * no object, nothing happens.
 */
#include "privacy/privacy_window_control.h"

#include "platform/core/object.h"
#include "platform/core/reference_check.h"

void PrivacyWindowControl::CheckReferences(platform::ReferenceCheck& check) const {
    check.In("PrivacyWindowControl").Require("PrivacyWindow", PrivacyWindow);
}

void PrivacyWindowControl::Awake() {
    if (platform::Object* window = PrivacyWindow.Get()) {
        window->SetActive(true);
    }
}
