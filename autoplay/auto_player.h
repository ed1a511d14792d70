#pragma once
// The built-in player: drags the grey-level scrollbar toward the grey of the running enemy
// nearest the hero, as a person would (late by a reaction time, no faster than a hand), closes
// interstitials, turns revive offers down and moves on after each level.

#include <iosfwd>
#include <vector>

#include "platform/core/component_ref.h"

namespace platform {
class AppSettings;
class Engine;
class FrameDriver;
class Object;
}  // namespace platform

class EnemyCtrl;
class GameController;

class AutoPlayer {
public:
    struct Settings {
        // Seconds between seeing a grey and steering toward it ("autoplay.reactionSeconds").
        float reactionSeconds = 0.25f;
        // Scrollbar values per second the hand moves at most ("autoplay.dragSpeed").
        float dragSpeed = 2.5f;

        static Settings From(const platform::AppSettings& settings);
    };

    AutoPlayer(platform::Engine& engine, Settings settings);

    // Looks and acts once, between two frames, like the player's input; `realDelta` is the
    // real time since the last call.
    void Step(float realDelta);

    // The next screen's controller is looked up afresh.
    void Forget();

    // Presses the active control named `name` through the pointer path; false when none is
    // there to press.
    bool Press(const char* name) const;

private:
    struct Sample {
        double time;
        float grey;
    };

    GameController* Controller();
    void Steer(GameController& controller, float realDelta);
    // The window centre of the running enemy nearest the hero, if any runs.
    bool NearestGrey(float& grey) const;
    void RememberGrey(float grey);
    bool GreySeenReactionAgo(float& grey) const;
    void AnswerWindows(GameController& controller);
    platform::Engine& engine_;
    Settings settings_;
    platform::ComponentRef<GameController> controller_;
    std::vector<platform::ComponentRef<EnemyCtrl>> enemies_;
    float heroX_ = 0.0f;
    std::vector<Sample> samples_;  // a ring, oldest overwritten
    std::size_t nextSample_ = 0;
    double clock_ = 0.0;
};

// Plays levels `firstLevel` to `lastLevel` in turn from a "Game" screen loaded with
// Variables.CurrentLevel set, and prints one JSON line per level:
// {"level", "won", "stars", "runes", "seconds" (game seconds)}. Returns 0 when every level ran
// to its end window, 1 when one did not end within its time limit.
int RunAutoplay(platform::Engine& engine, platform::FrameDriver& driver, double fps, int firstLevel,
                int lastLevel, std::ostream& out);
