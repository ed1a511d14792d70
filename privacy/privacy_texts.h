#pragma once
// The privacy screens' texts, one table per language.

#include <map>

#include "privacy/privacy_localizator.h"

// Every language's table under its entry, each with all nine keys.
std::map<PrivacyLocalizator::Language, PrivacyLocalizator::TextMap> BuildPrivacyTexts();
