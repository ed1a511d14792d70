#pragma once
// The data an animator plays: named states made of keyframed tracks, and the transitions
// between them.

#include <string>
#include <vector>

#include "platform/world/sprite.h"

namespace platform {

enum class AnimatedProperty { PositionX, PositionY, ScaleX, ScaleY, Rotation, Opacity, Frame };

struct Keyframe {
    float time = 0.0f;  // seconds from the start of the state
    float value = 0.0f;
};

// A picture shown from `time` until the next frame's time.
struct SpriteFrame {
    float time = 0.0f;
    Sprite sprite;
};

// One property of one object over time. Position, scale and rotation tracks write the
// target's transform (local values); opacity and frame tracks write every Visual on it.
struct AnimationTrack {
    std::string path;  // "" = the animator's own object, else a child path ("Face/Eyes")
    AnimatedProperty property = AnimatedProperty::Opacity;
    std::vector<Keyframe> keys;  // linear between keys, held before the first and after the last
    std::vector<SpriteFrame> frames;  // Frame tracks only, in time order
};

struct AnimationState {
    std::string name;
    float length = 1.0f;  // seconds
    bool loop = false;
    std::vector<AnimationTrack> tracks;
};

// Fires when every condition it names holds; a transition that names none fires at once.
struct AnimatorTransition {
    std::string from;  // "" = from any state (never into the current one but by a trigger)
    std::string to;
    std::string trigger;   // set, and consumed by this transition when it fires
    std::string boolName;  // must equal `boolValue`
    bool boolValue = true;
    bool atEnd = false;  // the state has played its length once

    static AnimatorTransition OnTrigger(std::string from, std::string to, std::string trigger) {
        AnimatorTransition t;
        t.from = std::move(from);
        t.to = std::move(to);
        t.trigger = std::move(trigger);
        return t;
    }
    static AnimatorTransition OnBool(std::string from, std::string to, std::string name,
                                     bool value) {
        AnimatorTransition t;
        t.from = std::move(from);
        t.to = std::move(to);
        t.boolName = std::move(name);
        t.boolValue = value;
        return t;
    }
    static AnimatorTransition AtEnd(std::string from, std::string to) {
        AnimatorTransition t;
        t.from = std::move(from);
        t.to = std::move(to);
        t.atEnd = true;
        return t;
    }
};

}  // namespace platform
