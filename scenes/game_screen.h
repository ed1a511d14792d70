#pragma once
// Builds the play screen, "Game": the field with its backdrop and hero, the gradient scrollbar
// and the screen's sound players.

namespace platform {
class Engine;
}

void BuildGameScreen(platform::Engine& engine);
