#pragma once
// The grey level's notification: no arguments, no result; connections are called in the order
// they were made, and a connected component drops out when it is destroyed.

#include "platform/core/signal.h"

using GradientValueIsChanged = platform::Signal<>;
