#pragma once
// Builds the level map, "Levels": twelve level buttons with their stars, the endless-mode
// button, the rune total, back, characters, the rune-for-ad window and the loading cover.

namespace platform {
class Engine;
}

void BuildLevelsScreen(platform::Engine& engine);
