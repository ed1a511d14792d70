/*
 * Runs the consent window: it shows a loading state, then the policy line, and stores the player's
 * decision in the engine's settings. Awake either goes straight on to the next screen or starts
 * PreparePolicy, which sets the two loading flags and redraws through SetInterfaceState.
 * ApplyPolicy and CancelPolicy both end in Decide. Awake, OnEnable and GetNonPersonilized read the
 * stored decision later, so changing a key string would forget decisions already saved.
 */
#include "privacy/privacy_policy_apply_window.h"

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/reference_check.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "privacy/privacy_localizator.h"

namespace {

// A reference that resolves to null is skipped, so a window with a part left unset still runs.
void SetShown(const platform::ObjectRef& ref, bool shown) {
    if (platform::Object* object = ref.Get()) {
        object->SetActive(shown);
    }
}

void SetInteractable(const platform::ComponentRef<platform::Button>& ref, bool interactable) {
    if (platform::Button* button = ref.Get()) {
        button->SetInteractable(interactable);
    }
}

}  // namespace

const platform::HandlerTable& PrivacyPolicyApplyWindow::Handlers() const {
    using platform::Handler;
    static const platform::HandlerTable table(
        "PrivacyPolicyApplyWindow",
        {Handler("ApplyPolicy", &PrivacyPolicyApplyWindow::ApplyPolicy),
         Handler("CancelPolicy", &PrivacyPolicyApplyWindow::CancelPolicy),
         Handler("CheckConnection", &PrivacyPolicyApplyWindow::CheckConnection),
         Handler("CheckBoxChanged", &PrivacyPolicyApplyWindow::CheckBoxChanged),
         Handler("ChangeWindowSize", &PrivacyPolicyApplyWindow::ChangeWindowSize)});
    return table;
}

void PrivacyPolicyApplyWindowRefs::CheckRefs(platform::ReferenceCheck& check) const {
    check.Require("Apply", Apply)
        .Require("Policy", Policy)
        .Require("Check", Check)
        .Require("PolicyEnterText", PolicyEnterText)
        .Require("PolicyEnterTextButton", PolicyEnterTextButton)
        .Require("ApplyButton", ApplyButton);
}

void PrivacyPolicyApplyWindow::CheckReferences(platform::ReferenceCheck& check) const {
    check.In("PrivacyPolicyApplyWindow");
    CheckRefs(check);
}

void PrivacyPolicyApplyWindow::Inspect(nlohmann::json& out) const {
    out["isPoliticsLoaded"] = isPoliticsLoaded;
    out["isPoliticsLoading"] = isPoliticsLoading;
    out["toogleValue"] = toogleValue;
    out["Test"] = Test;
    out["LoadNextSceneOn"] = LoadNextSceneOn;
    out["NextScene"] = NextScene;
}

// A missing key reads as the default 0 and so counts as not declined; a stored 1 gives True.
bool PrivacyPolicyApplyWindow::GetNonPersonilized() {
    const bool declined = platform::Engine::Current().settings().GetInt(PrefsKeyCancel, 0) == 1;
    platform::Log::Write(std::string("GetNonPersonilized ") + (declined ? "True" : "False"));
    return declined;
}

// Either key at 1 is enough, so a refusal settles the question just as an acceptance does.
bool PrivacyPolicyApplyWindow::Decided() const {
    const platform::Preferences& settings = engine().settings();
    return settings.GetInt(PrefsKeyAppear, 0) == 1 || settings.GetInt(PrefsKeyCancel, 0) == 1;
}

void PrivacyPolicyApplyWindow::Awake() {
    if (LoadNextSceneOn && Decided()) {
        LoadNextScene();
        return;
    }
    // Set before the redraw: with both flags false SetInterfaceState would show the
    // lost-connection text instead of the loading one.
    isPoliticsLoading = true;
    SetInterfaceState();
    StartPolicyPreparation();
    if (TestOffOnCompile) {
        Test = false;
    }
}

void PrivacyPolicyApplyWindow::OnEnable() {
    if (!Test && Decided()) {
        gameObject().SetActive(false);
    }
}

// The loading block runs last and overrides what was chosen above it. At the start loaded is false
// and loading true, so the label gets the lost-connection text and then, in the same call, the
// loading text.
void PrivacyPolicyApplyWindow::SetInterfaceState() const {
    platform::Label* label = PolicyEnterText.Get();
    const auto showText = [label](std::string_view key) {
        if (label != nullptr) {
            label->SetText(PrivacyLocalizator::GetTextValue(key));
        }
    };
    if (isPoliticsLoaded) {
        showText("PrivacyPolicy.PolicyText");
        SetInteractable(PolicyEnterTextButton, true);
        SetShown(Apply, true);
        SetShown(Policy, true);
        SetShown(Check, false);
    } else {
        showText("PrivacyPolicy.LostIntenetConnection");
        ShowWaiting();
    }
    if (isPoliticsLoading) {
        showText("PrivacyPolicy.Loading");
        ShowWaiting();
    }
}

void PrivacyPolicyApplyWindow::ShowWaiting() const {
    SetInteractable(PolicyEnterTextButton, false);
    SetInteractable(ApplyButton, false);
    SetShown(Apply, false);
    SetShown(Policy, false);
    SetShown(Check, true);
}

void PrivacyPolicyApplyWindow::StartPolicyPreparation() {
    platform::Log::Write("Called");
    StartCoroutine(PreparePolicy());
}

platform::Routine PrivacyPolicyApplyWindow::PreparePolicy() {
    co_await platform::WaitForFrame();
    // Both flags change before the redraw; if loading were still true, the waiting view would
    // cover the policy again.
    isPoliticsLoaded = true;
    isPoliticsLoading = false;
    SetInterfaceState();
}

void PrivacyPolicyApplyWindow::CheckConnection() {
    if (isPoliticsLoaded) {
        return;
    }
    isPoliticsLoading = true;
    SetInterfaceState();
    StartPolicyPreparation();
}

// The button takes the opposite of the old value before the flip: from false, the first call
// unlocks it and leaves true; the second locks it and leaves false.
void PrivacyPolicyApplyWindow::CheckBoxChanged() {
    SetInteractable(ApplyButton, !toogleValue);
    toogleValue = !toogleValue;
}

void PrivacyPolicyApplyWindow::ApplyPolicy() {
    Decide(PrefsKeyAppear);
}

void PrivacyPolicyApplyWindow::CancelPolicy() {
    Decide(PrefsKeyCancel);
}

// The decision is stored first, so it is already in place when the window hides or the next screen
// is requested. With an empty NextScene the window just closes.
void PrivacyPolicyApplyWindow::Decide(std::string_view key) {
    engine().settings().SetInt(key, 1);
    gameObject().SetActive(false);
    if (LoadNextSceneOn && !NextScene.empty()) {
        LoadNextScene();
    }
}

void PrivacyPolicyApplyWindow::LoadNextScene() const {
    // At the end of this frame, before anything is drawn: replacing the screen at once would
    // destroy the window in the middle of its own creation or of the press that decided.
    engine().screens().LoadAsync(NextScene);
}

void PrivacyPolicyApplyWindow::ChangeWindowSize() {
    platform::RectTransform* window = Window.Get();
    if (!EnableWindowScaling || window == nullptr) {
        return;
    }
    // The width it has now, whatever its anchors were.
    const float width = window->rect().width;
    // With both anchors on the centre point they span no width, so the size delta has to carry all
    // of it; hence the width is read before they move.
    window->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    window->SetSizeDelta({width, ChangedSizeH});
    window->SetAnchoredPosition({window->anchoredPosition().x, WindowY});
}
