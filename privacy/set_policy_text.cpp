#include "privacy/set_policy_text.h"

#include "platform/core/engine.h"
#include "platform/core/reference_check.h"
#include "platform/ui/label.h"
#include "privacy/privacy_localizator.h"

void SetPolicyText::CheckReferences(platform::ReferenceCheck& check) const {
    check.In("SetPolicyText").Require("PolicyComponent", PolicyComponent);
}

std::string SetPolicyText::PathForLanguage(const std::string& path, std::string_view code) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    const bool hasExtension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::size_t at = hasExtension ? dot : path.size();
    return path.substr(0, at) + "." + std::string(code) + path.substr(at);
}

void SetPolicyText::OnEnable() {
    const std::string& path = Android.General.TextPath;
    const PrivacyLocalizator::Language language = PrivacyLocalizator::ChosenLanguage();
    std::optional<std::string> text;
    // English is the file at the path itself; a language without its own file reads it too.
    if (language != PrivacyLocalizator::Language::English) {
        text = engine().assets().ReadText(
            PathForLanguage(path, PrivacyLocalizator::LanguageCode(language)));
        if (text && text->find('\0') != std::string::npos) {
            text.reset();
        }
    }
    if (!text) {
        text = engine().assets().ReadText(path);
    }
    if (!text || text->find('\0') != std::string::npos) {
        // The label keeps what it was authored with.
        engine().log().Write("Policy text '" + path + "' is missing or not text");
        return;
    }
    if (platform::Label* label = PolicyComponent.Get()) {
        label->SetText(std::move(*text));
    }
}
