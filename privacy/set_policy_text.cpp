/*
 * On each enable, reads the packaged text file at the Android record's path and puts it in the
 * policy label.
 */
#include "privacy/set_policy_text.h"

#include "platform/core/engine.h"
#include "platform/core/reference_check.h"
#include "platform/ui/label.h"

void SetPolicyText::CheckReferences(platform::ReferenceCheck& check) const {
    check.In("SetPolicyText").Require("PolicyComponent", PolicyComponent);
}

void SetPolicyText::OnEnable() {
    const std::string& path = Android.General.TextPath;
    std::optional<std::string> text = engine().assets().ReadText(path);
    // A zero byte marks the file as binary, so it is refused just like a missing one.
    if (!text || text->find('\0') != std::string::npos) {
        // The label keeps what it was authored with.
        engine().log().Write("Policy text '" + path + "' is missing or not text");
        return;
    }
    if (platform::Label* label = PolicyComponent.Get()) {
        label->SetText(std::move(*text));
    }
}
