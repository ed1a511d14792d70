#pragma once
// The character screen "Choose": the ten heroes in a strip paged by arrows or a drag, the main
// button that chooses, buys or starts a video, the rune total and the rune-for-ad offer.

namespace platform {
class Engine;
}

void BuildChooseScreen(platform::Engine& engine);
