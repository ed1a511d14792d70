#pragma once
// What the privacy text tests share: every language of the table and the keys they hold.

#include <array>
#include <vector>

#include "privacy/privacy_localizator.h"

namespace privacy_texts {

using Language = PrivacyLocalizator::Language;

// Every language holds these.
constexpr std::array<const char*, 6> kSixKeys = {
    "PrivacyPolicy.Loading",
    "PrivacyPolicy.PolicyText",
    "PrivacyPolicy.LostIntenetConnection",
    "PrivacyPolicy.PolicyButton",
    "PrivacyPolicy.CheckConnection",
    "PrivacyPolicy.Apply",
};
// Only the languages of HasNineKeys hold these.
constexpr std::array<const char*, 3> kDeclineKeys = {
    "PrivacyPolicy.PersonalAds",
    "PrivacyPolicy.Denied.Window",
    "PrivacyPolicy.Decline",
};

inline bool HasNineKeys(Language language) {
    switch (language) {
        case Language::English:
        case Language::Russian:
        case Language::Spanish:
        case Language::Italian:
        case Language::Germany:
        case Language::Portuguese:
        case Language::French:
            return true;
        default:
            return false;
    }
}

// The values run from 0 to 31 with none left out.
inline std::vector<Language> AllLanguages() {
    std::vector<Language> languages;
    for (std::size_t value = 0; value < PrivacyLocalizator::kLanguageCount; ++value) {
        languages.push_back(static_cast<Language>(value));
    }
    return languages;
}

}  // namespace privacy_texts
