#pragma once
// Makes the statics of Variables visible to automation, for `dump` and `set var`.

#include "platform/core/variable_registry.h"

void RegisterSharedStatics(platform::VariableRegistry& registry);
