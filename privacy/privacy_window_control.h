#pragma once
// Shows the consent window when its screen opens; the window then decides whether it stays.

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

class PrivacyWindowControl : public platform::Component {
public:
    platform::ObjectRef PrivacyWindow;

    void CheckReferences(platform::ReferenceCheck& check) const override;

protected:
    void Awake() override;
};
