#pragma once
// Builds the enemies and level content of the play screen from content/data/enemies.json and
// content/data/levels.json: the two field markers, every enemy of every pack, the three bosses
// (waiting disabled), the second boss's minion and the LevelContentManager that feeds them.

namespace platform {
class Engine;
class Label;
class Object;
class Scrollbar;
}  // namespace platform

class LevelContentManager;

// Objects the screen builder made that the level content uses: the grey-level control and the
// tutorial's hint line, arrow and message label.
struct LevelContentRefs {
    platform::Scrollbar* GradientScrollbar = nullptr;
    platform::Object* TextLine = nullptr;
    platform::Object* TutorArrow = nullptr;
    platform::Label* TextInfo = nullptr;
};

// Call from the "Game" screen builder after the GameController object exists: enemies find it
// when they are created, and they find the markers made here.
LevelContentManager& BuildLevelContent(platform::Engine& engine, const LevelContentRefs& refs);
