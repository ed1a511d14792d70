/*
 * Plays keyframed states on an object and its children. Adding a state or transition resolves all
 * names to indices again, and playback relies on those tables matching the lists. Each Update
 * advances the time, writes the current state's tracks to their targets, then takes at most one
 * transition and writes the new state at its start. Triggers and bools set between updates are
 * only looked at in that transition step.
 */
#include "platform/world/animator.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/world/transform.h"
#include "platform/world/visual.h"

namespace platform {

namespace {

// Needs at least one key, in time order. With keys (0 s, 10) and (2 s, 20), time 0.5 gives t =
// 0.25 and the value 12.5.
float Sample(const std::vector<Keyframe>& keys, float time) {
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Keyframe& next = keys[i];
        // Strictly less, so where two later keys share a time, the value jumps to the second one's
        // at that moment.
        if (time < next.time) {
            const Keyframe& previous = keys[i - 1];
            const float span = next.time - previous.time;
            const float t = span > 0.0f ? (time - previous.time) / span : 1.0f;
            return previous.value + (next.value - previous.value) * t;
        }
    }
    return keys.back().value;
}

// Needs at least one frame. A time before the first frame still shows the first; with frames at 0,
// 0.5 and 1, time 0.5 already shows the second.
const Sprite& FrameAt(const std::vector<SpriteFrame>& frames, float time) {
    const SpriteFrame* shown = &frames.front();
    for (const SpriteFrame& frame : frames) {
        if (frame.time > time) {
            break;
        }
        shown = &frame;
    }
    return shown->sprite;
}

template <class Change>
void ChangeVisuals(const Object& target, const Change& change) {
    target.ForEachComponent<Visual>([&change](Visual& visual) {
        change(visual);
        return true;
    });
}

}  // namespace

void Animator::AddState(AnimationState state) {
    states_.push_back(std::move(state));
    // Links are rebuilt on every addition, so a transition may be added before the states it
    // names; until then its link is -1 and it can't fire.
    LinkStates();
}

void Animator::AddTransition(AnimatorTransition transition) {
    transitions_.push_back(std::move(transition));
    // Room for every trigger the transitions read, so that setting one in play never grows it.
    triggers_.reserve(transitions_.size());
    LinkStates();
}

void Animator::LinkStates() {
    // A name shared by several states stands for the first of them, as FindState finds it.
    stateNames_.clear();
    for (const AnimationState& state : states_) {
        stateNames_.push_back(FindState(state.name));
    }
    links_.clear();
    for (const AnimatorTransition& transition : transitions_) {
        links_.push_back({FindState(transition.from), FindState(transition.to)});
    }
    // Gives every track of every state its own slot in one flat list: states with 2, 3 and 1
    // tracks start at 0, 2 and 5, six slots in all. Found targets are dropped because the slots
    // may have moved.
    firstTrack_.clear();
    std::size_t tracks = 0;
    for (const AnimationState& state : states_) {
        firstTrack_.push_back(tracks);
        tracks += state.tracks.size();
    }
    trackTargets_.assign(tracks, {});
}

void Animator::SetDefaultState(std::string_view name) {
    if (const int index = FindState(name); index >= 0) {
        defaultState_ = index;
    } else {
        engine().log().Write("Animator on " + gameObject().name() + " has no state " +
                             std::string(name));
    }
}

void Animator::Play(std::string_view stateName) {
    const int index = FindState(stateName);
    if (index < 0) {
        engine().log().Write("Animator on " + gameObject().name() + " has no state " +
                             std::string(stateName));
        return;
    }
    // Playing the current state again restarts it. Nothing is written to the targets here; the
    // next Update does that.
    Enter(index);
    // Without this, a pending rewind would replace the state chosen here with the default one at
    // the next OnEnable.
    rewindOnEnable_ = false;
}

const std::string& Animator::currentStateName() const {
    // Static, so that the returned reference outlives the call when no state is current.
    static const std::string none;
    return current_ >= 0 ? states_[current_].name : none;
}

float Animator::normalizedTime() const {
    if (current_ < 0) {
        return 0.0f;
    }
    const float length = states_[current_].length;
    // Not wrapped or capped: 5 seconds into a 2-second state gives 2.5. A state without length
    // counts as played through.
    return length > 0.0f ? static_cast<float>(time_ / length) : 1.0f;
}

void Animator::SetTrigger(std::string_view name) {
    // A trigger is held once however often it is set, so one transition consumes it entirely.
    if (!IsTriggerSet(name)) {
        triggers_.emplace_back(name);
    }
}

void Animator::ResetTrigger(std::string_view name) {
    std::erase(triggers_, name);
}

bool Animator::IsTriggerSet(std::string_view name) const {
    return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

void Animator::SetBool(std::string_view name, bool value) {
    for (auto& [parameter, current] : bools_) {
        if (parameter == name) {
            current = value;
            return;
        }
    }
    bools_.emplace_back(std::string(name), value);
}

bool Animator::GetBool(std::string_view name) const {
    for (const auto& [parameter, value] : bools_) {
        if (parameter == name) {
            return value;
        }
    }
    // A bool never set reads as false, so a transition waiting for false can fire before any
    // SetBool.
    return false;
}

void Animator::Inspect(nlohmann::json& out) const {
    out["state"] = currentStateName();
    out["triggers"] = triggers_;
}

void Animator::OnEnable() {
    if (current_ < 0 || rewindOnEnable_) {
        // With no states yet, current_ stays -1 and Update enters the default state once there is
        // one.
        Enter(states_.empty() ? -1 : defaultState_);
    }
    rewindOnEnable_ = false;
}

void Animator::Update() {
    if (current_ < 0) {
        if (states_.empty()) {
            return;
        }
        Enter(defaultState_);  // states were added after the animator was switched on
    }
    const Clock& clock = engine().clock();
    const float frameTime = useUnscaledTime_ ? clock.unscaledDeltaTime() : clock.deltaTime();
    // Keeps growing past the length even in a looping state, which the end-of-state condition
    // relies on; a negative speed stops at 0.
    time_ = std::max(0.0, time_ + static_cast<double>(frameTime * speed_));
    // Written before transitions are tried, so a state being left still reaches its last values:
    // going from 0.9 to 1.1 s in a non-looping 1-second state writes it at 1.0.
    Write(current_);
    if (TryTransition()) {
        Write(current_);
    }
}

int Animator::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Time past the old state's end is not carried over; the new state starts at exactly 0.
void Animator::Enter(int state) {
    current_ = state;
    time_ = 0.0;
}

bool Animator::TryTransition() {
    // Transitions from any state take precedence over the current state's own.
    for (std::size_t i = 0; i < transitions_.size(); ++i) {
        if (transitions_[i].from.empty() && TryTransition(i, true)) {
            return true;
        }
    }
    // Both sides of the comparison are the first state of a name, so equal indices mean equal
    // names. An unknown `from` is -1 and matches no state.
    const int currentName = stateNames_[current_];
    for (std::size_t i = 0; i < transitions_.size(); ++i) {
        if (!transitions_[i].from.empty() && links_[i].from == currentName &&
            TryTransition(i, false)) {
            return true;
        }
    }
    return false;
}

bool Animator::TryTransition(std::size_t index, bool fromAnyState) {
    const AnimatorTransition& transition = transitions_[index];
    const int target = links_[index].to;
    // Without the trigger exception's opposite, a bool that stays true would re-enter the current
    // state on each Update and hold it at time 0.
    if (target < 0 || (fromAnyState && target == current_ && transition.trigger.empty())) {
        return false;
    }
    if (!transition.trigger.empty() && !IsTriggerSet(transition.trigger)) {
        return false;
    }
    if (!transition.boolName.empty() && GetBool(transition.boolName) != transition.boolValue) {
        return false;
    }
    if (transition.atEnd && time_ < states_[current_].length) {
        return false;
    }
    // Consumed only once every condition has held, so a trigger whose transition still waits for a
    // bool stays set for later updates.
    if (!transition.trigger.empty()) {
        ResetTrigger(transition.trigger);
    }
    Enter(target);
    return true;
}

void Animator::Write(int stateIndex) const {
    const AnimationState& state = states_[stateIndex];
    float time = static_cast<float>(time_);
    if (state.length > 0.0f) {
        // At 2.5 s a 1-second state is sampled at 0.5 when it loops and at 1 when it doesn't.
        time = state.loop ? static_cast<float>(std::fmod(time_, static_cast<double>(state.length)))
                          : std::min(time, state.length);
    }
    const std::size_t first = firstTrack_[stateIndex];
    for (std::size_t i = 0; i < state.tracks.size(); ++i) {
        WriteTrack(state.tracks[i], first + i, time);
    }
}

Object* Animator::TargetOf(const AnimationTrack& track, std::size_t slot) const {
    if (track.path.empty()) {
        return &gameObject();
    }
    const std::uint64_t version = engine().hierarchyVersion();
    // Any change of the hierarchy may alter what a path leads to, so all slots are marked unknown,
    // and each is searched again when next used.
    if (version != targetsVersion_) {
        for (TrackTarget& known : trackTargets_) {
            known.found = false;
        }
        targetsVersion_ = version;
    }
    TrackTarget& known = trackTargets_[slot];
    if (!known.found) {
        known.target = gameObject().FindChild(track.path);
        // Set even if the search found nothing, so a missing child is not searched for on every
        // frame.
        known.found = true;
    }
    return known.target.Get();
}

void Animator::WriteTrack(const AnimationTrack& track, std::size_t slot, float time) const {
    Object* target = TargetOf(track, slot);
    if (target == nullptr) {
        return;
    }
    if (track.property == AnimatedProperty::Frame) {
        if (!track.frames.empty()) {
            const Sprite& sprite = FrameAt(track.frames, time);
            ChangeVisuals(*target, [&sprite](Visual& visual) { visual.SetSprite(sprite); });
        }
        return;
    }
    if (track.keys.empty()) {
        return;
    }
    const float value = Sample(track.keys, time);
    if (track.property == AnimatedProperty::Opacity) {
        ChangeVisuals(
            *target, [value](Visual& visual) { visual.SetColor(visual.color().WithAlpha(value)); });
        return;
    }
    Transform& transform = Transform::Of(*target);
    // Position and scale are read whole and written back whole, so a track for one axis keeps the
    // other as it was.
    Vector2 position = transform.localPosition();
    Vector2 scale = transform.localScale();
    switch (track.property) {
        case AnimatedProperty::PositionX:
            position.x = value;
            break;
        case AnimatedProperty::PositionY:
            position.y = value;
            break;
        case AnimatedProperty::ScaleX:
            scale.x = value;
            break;
        case AnimatedProperty::ScaleY:
            scale.y = value;
            break;
        case AnimatedProperty::Rotation:
            transform.SetLocalRotation(value);
            return;
        case AnimatedProperty::Opacity:
        case AnimatedProperty::Frame:
            return;
    }
    transform.SetLocalPosition(position);
    transform.SetLocalScale(scale);
}

}  // namespace platform
