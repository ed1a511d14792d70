#pragma once
// Builds the start screen ("StartScreen", build number 0).

namespace platform {
class Engine;
}

void BuildStartScreen(platform::Engine& engine);
