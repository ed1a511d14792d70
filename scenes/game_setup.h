#pragma once
// Registers the game with a fresh engine: its screens, templates and shared statics.

namespace platform {
class Engine;
}

void RegisterGame(platform::Engine& engine);
