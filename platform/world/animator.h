#pragma once
// An animation controller: plays one state at a time, writes its tracks each frame and moves
// between states on triggers, boolean parameters or the end of a state.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/world/animation_state.h"

namespace platform {

class Object;

class Animator : public Component {
public:
    // The first state added is the default one, unless SetDefaultState names another.
    void AddState(AnimationState state);
    void AddTransition(AnimatorTransition transition);
    void SetDefaultState(std::string_view name);

    // Switches at once to the state's start; the next per-frame step writes it.
    void Play(std::string_view stateName);
    // "" while there is no state.
    const std::string& currentStateName() const;
    // Time in the current state over its length; keeps growing past 1 while a state loops.
    float normalizedTime() const;

    // A trigger stays set until a transition consumes it or ResetTrigger clears it.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;  // false for a parameter never set

    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    // Advance by real frame time, so that the animation runs while game time is frozen.
    bool useUnscaledTime() const { return useUnscaledTime_; }
    void SetUseUnscaledTime(bool unscaled) { useUnscaledTime_ = unscaled; }

    void Inspect(nlohmann::json& out) const override;

protected:
    // Coming back after being switched off restarts the default state.
    void OnEnable() override;
    void OnDisable() override { rewindOnEnable_ = true; }
    void Update() override;

private:
    int FindState(std::string_view name) const;
    void Enter(int state);
    bool TryTransition();
    bool TryTransition(std::size_t index, bool fromAnyState);
    // Resolves the transitions' state names once, so that a frame compares no names.
    void LinkStates();
    void Write(int state) const;
    void WriteTrack(const AnimationTrack& track, std::size_t slot, float time) const;
    // The object a track writes, its path of child names looked up again only after the
    // hierarchy changed.
    Object* TargetOf(const AnimationTrack& track, std::size_t slot) const;

    std::vector<AnimationState> states_;
    std::vector<AnimatorTransition> transitions_;
    // Per transition, the states it leaves and enters by index (-1 when none is named so);
    // per state, the index its name stands for.
    struct TransitionLink {
        int from;
        int to;
    };
    std::vector<TransitionLink> links_;
    std::vector<int> stateNames_;
    // Per state, where its tracks' found targets start in trackTargets_.
    std::vector<std::size_t> firstTrack_;
    struct TrackTarget {
        ObjectRef target;
        bool found = false;
    };
    mutable std::vector<TrackTarget> trackTargets_;
    mutable std::uint64_t targetsVersion_ = 0;
    std::vector<std::string> triggers_;
    std::vector<std::pair<std::string, bool>> bools_;
    int defaultState_ = 0;
    int current_ = -1;
    double time_ = 0.0;  // double: a looping state may play for the life of the app
    float speed_ = 1.0f;
    bool useUnscaledTime_ = false;
    bool rewindOnEnable_ = false;
};

}  // namespace platform
