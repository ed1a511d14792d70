#pragma once
// The rating prompt's template: the star question, the feedback window and the thanks window,
// driven by Rate on the root.

#include <string_view>

#include "platform/core/templates.h"

inline constexpr std::string_view kRateTemplatePath = "Prefabs/RateWindow";

// The prompt, for a screen that holds it by reference (the start screen's and the play
// screen's RateWindow).
platform::Template RateTemplate();
// Also under kRateTemplatePath, for screens that load it by path.
void RegisterRateTemplate(platform::TemplateLibrary& library);
