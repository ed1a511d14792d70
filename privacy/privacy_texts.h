#pragma once
// The privacy screens' texts, one table per language.

#include <map>

#include "privacy/privacy_localizator.h"

// Every language's table under its entry: six keys each, nine for the languages whose players
// also see the personalised-ads choice and the decline path.
std::map<PrivacyLocalizator::Language, PrivacyLocalizator::TextMap> BuildPrivacyTexts();
