#pragma once
// What the privacy text tests share: every language of the table and the keys they hold.

#include <array>
#include <vector>

#include "privacy/privacy_localizator.h"

namespace privacy_texts {

using Language = PrivacyLocalizator::Language;

// Every language holds all nine.
constexpr std::array<const char*, 9> kKeys = {
    "PrivacyPolicy.Loading",
    "PrivacyPolicy.PolicyText",
    "PrivacyPolicy.LostIntenetConnection",
    "PrivacyPolicy.PolicyButton",
    "PrivacyPolicy.CheckConnection",
    "PrivacyPolicy.Apply",
    "PrivacyPolicy.PersonalAds",
    "PrivacyPolicy.Denied.Window",
    "PrivacyPolicy.Decline",
};

// The values run from 0 to 31 with none left out.
inline std::vector<Language> AllLanguages() {
    std::vector<Language> languages;
    for (std::size_t value = 0; value < PrivacyLocalizator::kLanguageCount; ++value) {
        languages.push_back(static_cast<Language>(value));
    }
    return languages;
}

}  // namespace privacy_texts
