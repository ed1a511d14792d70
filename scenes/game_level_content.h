#pragma once
// Builds the enemies and level content of the play screen from content/data/enemies.json and
// content/data/levels.json: the two field markers, every enemy of every pack, the three bosses
// (waiting disabled), the second boss's minion and the LevelContentManager that feeds them.

#include "enemies/level_content_manager.h"

namespace platform {
class Engine;
}  // namespace platform

// Call from the "Game" screen builder after the GameController object exists: enemies find it
// when they are created, and they find the markers made here. `refs` carries what the screen
// builder made (the grey-level control and the tutorial's hints); the bosses are added here.
LevelContentManager& BuildLevelContent(platform::Engine& engine,
                                       const LevelContentManagerRefs& refs);
