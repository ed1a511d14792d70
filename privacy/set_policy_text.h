#pragma once
// Fills the policy label with the policy text packaged with the game, in the language of the
// privacy texts: beside the path the Android build record names, the same name with the
// language's code before its extension ("privacy/policy.ar.txt"), else the file at the path.

#include <string>
#include <string_view>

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

    // `path` with `code` before its extension: "privacy/policy.txt", "ar" →
    // "privacy/policy.ar.txt".
    static std::string PathForLanguage(const std::string& path, std::string_view code);

protected:
    void OnEnable() override;
};
