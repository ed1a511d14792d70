#pragma once
// The policy view window: the policy text once ready, and the withdrawal of consent, after which
// the game either quits or starts again from its first screen.

#include "platform/core/component.h"
#include "platform/core/component_ref.h"
#include "platform/core/object_ref.h"

namespace platform {
class Label;
}  // namespace platform

// The window's authored references.
struct PrivacyPolicyLookWindowRefs {
    platform::ObjectRef PolicyContainer;
    platform::ComponentRef<platform::Label> PolicyEnterText;

    void CheckRefs(platform::ReferenceCheck& check) const;
};

class PrivacyPolicyLookWindow : public platform::Component, public PrivacyPolicyLookWindowRefs {
public:
    enum class AppBehaviour { Quit = 0, Reload = 1 };

    // Authored values.
    AppBehaviour AppBehaviourAfterDenied = AppBehaviour::Quit;
    bool Test = false;
    bool TestOffOnCompile = true;

    void DeniedPolicy();
    void CheckConnection();

    const platform::HandlerTable& Handlers() const override;
    void CheckReferences(platform::ReferenceCheck& check) const override;
    void Inspect(nlohmann::json& out) const override;

protected:
    void Awake() override;

private:
    bool isPoliticsLoaded = false;
    bool isPoliticsLoading = false;

    void StartLoading();
    platform::Routine PreparePolicy();
    void SetInterfaceState() const;
    // The ad manager and what hangs on it go first: it outlives screens, and the first screen
    // brings a fresh one.
    void RemoveAds() const;
};
