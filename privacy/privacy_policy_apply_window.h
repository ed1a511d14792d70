#pragma once
// The consent window: the policy line, the tick box that unlocks "Accept", and the accept and
// decline paths. Either decision is stored and keeps the window away on later starts; the
// window may also gate a screen change and pass straight on once a decision exists.

#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/component_ref.h"
#include "platform/core/object_ref.h"

namespace platform {
class Button;
class Label;
class RectTransform;
}  // namespace platform

// The window's authored references.
struct PrivacyPolicyApplyWindowRefs {
    platform::ObjectRef Apply;
    platform::ObjectRef Policy;
    platform::ObjectRef Check;
    // Only ChangeWindowSize uses it, and only with EnableWindowScaling; a window that never
    // rescales leaves it unset.
    platform::ComponentRef<platform::RectTransform> Window;
    platform::ComponentRef<platform::Label> PolicyEnterText;
    platform::ComponentRef<platform::Button> PolicyEnterTextButton;
    platform::ComponentRef<platform::Button> ApplyButton;

    void CheckRefs(platform::ReferenceCheck& check) const;
};

class PrivacyPolicyApplyWindow : public platform::Component, public PrivacyPolicyApplyWindowRefs {
public:
    static constexpr std::string_view PrefsKeyAppear = "PrivacyPolicyApplyWindow.Appear";

    // Authored values.
    bool EnableWindowScaling = false;
    float ChangedSizeH = 0.0f;
    float WindowY = 0.0f;
    bool Test = false;
    bool TestOffOnCompile = true;
    bool LoadNextSceneOn = false;
    std::string NextScene;

    void ApplyPolicy();
    void CancelPolicy();
    void CheckConnection();
    void CheckBoxChanged();
    void ChangeWindowSize();

    // True once the player has declined; says so in the log each time it is asked.
    static bool GetNonPersonilized();

    const platform::HandlerTable& Handlers() const override;
    void CheckReferences(platform::ReferenceCheck& check) const override;
    void Inspect(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    static constexpr std::string_view PrefsKeyCancel = "PrivacyPolicyApplyWindow.Cancel";

    bool isPoliticsLoaded = false;
    bool isPoliticsLoading = false;
    bool toogleValue = false;

    bool Decided() const;
    void SetInterfaceState() const;
    // Loading, or no policy: only the check-connection control is offered.
    void ShowWaiting() const;
    void StartPolicyPreparation();
    platform::Routine PreparePolicy();
    // Stores the decision under `key`, hides the window and goes on to NextScene if it gates.
    void Decide(std::string_view key);
    void LoadNextScene() const;
};
