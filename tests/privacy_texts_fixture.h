#pragma once
// What the privacy text tests share: every language of the table, the keys they hold and the
// device locale that leads to each one's face.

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

// The device locale a player of the entry has; it picks the Chinese, Japanese or Korean face.
inline const char* LocaleOf(Language language) {
    switch (language) {
        case Language::ChineeseSimplified:
            return "zh_CN";
        case Language::ChineseTraditional:
            return "zh_TW";
        case Language::Japan:
            return "ja_JP";
        case Language::Korean:
            return "ko_KR";
        default:
            return "en_US";
    }
}

}  // namespace privacy_texts
