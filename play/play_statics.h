#pragma once
// Makes the play screen's statics visible to automation, for `dump` and `set var`.

#include "platform/core/variable_registry.h"

void RegisterPlayStatics(platform::VariableRegistry& registry);
