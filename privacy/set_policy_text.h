#pragma once
// Fills the policy label with the policy text packaged with the game, at the path the Android
// build record names.

#include "ads/android_project_config.h"
#include "ads/ios_project_config.h"
#include "platform/core/component.h"
#include "platform/core/component_ref.h"

namespace platform {
class Label;
}  // namespace platform

class SetPolicyText : public platform::Component {
public:
    AndroidProjectConfig Android;
    // Held with the Android record; the game reads nothing from it.
    IOSProjectConfig IOS;
    platform::ComponentRef<platform::Label> PolicyComponent;

    void CheckReferences(platform::ReferenceCheck& check) const override;

protected:
    void OnEnable() override;
};
