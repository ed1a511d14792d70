// The animation controller: tracks, states, triggers, parameters, speed and clocks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/world/animator.h"
#include "platform/world/sprite_renderer.h"
#include "platform/world/transform.h"
#include "tests/test_engine.h"

namespace {

using platform::AnimatedProperty;
using platform::AnimationState;
using platform::AnimatorTransition;
using platform::Engine;
using platform::Object;
using platform::Transform;

// Sixty frames make one second, so the frame counts below convert directly: 30 frames are half a
// second.
constexpr double kFrame = 1.0 / 60.0;
// Time is a sum of many 1/60 steps, so values read in the middle of a ramp are slightly off.
// Values held at a key are compared without this slack.
constexpr float kTolerance = 1e-3f;

// A state moving one property linearly from `from` to `to` over its length.
AnimationState Ramp(std::string name, AnimatedProperty property, float from, float to,
                    float length = 1.0f, bool loop = false, std::string path = "") {
    AnimationState state{std::move(name), length, loop, {}};
    // The last key sits at the state's length, so `to` is reached just as the state ends: 0 to 10
    // over one second reads 5 after 30 frames. An empty path means the animator's own object, and
    // the final empty list is for picture keys, which a numeric track lacks.
    state.tracks.push_back({std::move(path), property, {{0.0f, from}, {length, to}}, {}});
    return state;
}

// Three pictures a quarter of a second each on the object at `path`.
AnimationState Blink(std::string path) {
    // The mirror image of Ramp: the numeric keys are empty and the picture keys filled. Pictures
    // change around frames 15 and 30, and the last one stays because the state does not loop.
    AnimationState blink{"Blink", 0.75f, false, {}};
    blink.tracks.push_back({std::move(path),
                            AnimatedProperty::Frame,
                            {},
                            {{0.0f, {"eyes_0.svg", {1, 1}}},
                             {0.25f, {"eyes_1.svg", {1, 1}}},
                             {0.5f, {"eyes_2.svg", {1, 1}}}}});
    return blink;
}

class AnimatorTest : public ::testing::Test {
protected:
    // Must remain the first member. The references below are initialised from it in declaration
    // order and point to things it creates.
    Engine engine{QuietOptions()};
    Object& face = engine.CreateObject("Face");
    platform::SpriteRenderer& renderer = face.AddComponent<platform::SpriteRenderer>();
    // Starts without states; each test adds its own before it runs frames.
    platform::Animator& animator = face.AddComponent<platform::Animator>();

    void Frames(int count) { RunFrames(engine, count, kFrame); }
    Transform& transform() { return Transform::Of(face); }
    float alpha() const { return renderer.color().a; }
};

// ---- tracks --------------------------------------------------------------------------------

struct TrackCase {
    const char* label;
    AnimatedProperty property;
    // Reads back the one component the property should drive, so a track wired to the wrong
    // component fails.
    std::function<float(const Transform&)> read;
};

// AnimatorTest already derives from testing::Test, so just the parameter interface is added.
// TestWithParam would bring in a second Test base.
class AnimatorTrackTest : public AnimatorTest, public ::testing::WithParamInterface<TrackCase> {};

TEST_P(AnimatorTrackTest, WritesTheInterpolatedLocalValue) {
    const TrackCase& c = GetParam();
    animator.AddState(Ramp("Move", c.property, 0.0f, 10.0f));
    Frames(30);
    EXPECT_NEAR(c.read(transform()), 5.0f, kTolerance);
    // Brings the total to 1.5 s on a one-second state that does not loop, so the value must stay
    // at the last key and not run on to 15.
    Frames(60);
    EXPECT_FLOAT_EQ(c.read(transform()), 10.0f) << "held at the last key";
}

// These properties live on the Transform. Opacity and Frame act on a SpriteRenderer and have their
// own tests.
INSTANTIATE_TEST_SUITE_P(
    Properties, AnimatorTrackTest,
    ::testing::Values(TrackCase{"PositionX", AnimatedProperty::PositionX,
                                [](const Transform& t) { return t.localPosition().x; }},
                      TrackCase{"PositionY", AnimatedProperty::PositionY,
                                [](const Transform& t) { return t.localPosition().y; }},
                      TrackCase{"ScaleX", AnimatedProperty::ScaleX,
                                [](const Transform& t) { return t.localScale().x; }},
                      TrackCase{"ScaleY", AnimatedProperty::ScaleY,
                                [](const Transform& t) { return t.localScale().y; }},
                      TrackCase{"Rotation", AnimatedProperty::Rotation,
                                [](const Transform& t) { return t.localRotation(); }}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(AnimatorTest, PositionTrackLeavesTheOtherAxisAlone) {
    // Gives y a value that a track writing the whole position, with zero for the other axis, would
    // wipe out.
    transform().SetLocalPosition({3, 4});
    animator.AddState(Ramp("Move", AnimatedProperty::PositionX, 0.0f, 10.0f));
    Frames(30);
    EXPECT_FLOAT_EQ(transform().localPosition().y, 4.0f);
}

TEST_F(AnimatorTest, OpacityTrackKeepsTheColourChannels) {
    renderer.SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    animator.AddState(Ramp("Fade", AnimatedProperty::Opacity, 1.0f, 0.0f));
    Frames(30);
    EXPECT_NEAR(alpha(), 0.5f, kTolerance);
    EXPECT_FLOAT_EQ(renderer.color().r, 0.2f);
    EXPECT_FLOAT_EQ(renderer.color().g, 0.4f);
    EXPECT_FLOAT_EQ(renderer.color().b, 0.6f);
}

TEST_F(AnimatorTest, FrameTrackStepsThroughPicturesOnAChild) {
    Object& eyes = face.CreateChild("Head").CreateChild("Eyes");
    auto& eyesRenderer = eyes.AddComponent<platform::SpriteRenderer>();
    // The path starts below the animator's object, so Face itself is not part of it.
    animator.AddState(Blink("Head/Eyes"));
    // The checks fall at 10, 20 and 35 frames, or about 0.17, 0.33 and 0.58 s, well inside each
    // picture's span and away from the edges.
    Frames(10);
    EXPECT_EQ(eyesRenderer.sprite().art, "eyes_0.svg");
    Frames(10);
    EXPECT_EQ(eyesRenderer.sprite().art, "eyes_1.svg");
    Frames(15);
    EXPECT_EQ(eyesRenderer.sprite().art, "eyes_2.svg");
    EXPECT_TRUE(renderer.sprite().empty()) << "the animator's own object is not a target";
}

TEST_F(AnimatorTest, MissingChildIsSkipped) {
    // The animator's own object does have a renderer, so its untouched alpha shows that a missing
    // path does not fall back to it.
    animator.AddState(Ramp("Move", AnimatedProperty::Opacity, 1.0f, 0.0f, 1.0f, false, "Gone"));
    Frames(30);
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
}

TEST_F(AnimatorTest, LoopingStateWrapsAndKeepsCounting) {
    animator.AddState(Ramp("Spin", AnimatedProperty::Rotation, 0.0f, 10.0f, 1.0f, true));
    Frames(90);
    // After 1.5 s the value has wrapped to the middle of the ramp, while normalizedTime goes on to
    // 1.5. The slack is wider because the ramp covers 10 units a second, which multiplies the time
    // error by ten.
    EXPECT_NEAR(transform().localRotation(), 5.0f, 0.01f);
    EXPECT_NEAR(animator.normalizedTime(), 1.5f, kTolerance);
}

struct DestroyedTargetCase {
    const char* label;
    const char* path;  // of the driven object
    bool wholeObject;  // else only its renderer
};

TEST_F(AnimatorTest, ADestroyedTargetIsSkippedAndItsReplacementDriven) {
    const DestroyedTargetCase cases[] = {
        {"a child, whole", "Head/Eyes", true},
        {"a child's renderer", "Head/Eyes", false},
        {"the animator's own renderer", "", false},
    };
    for (const DestroyedTargetCase& c : cases) {
        SCOPED_TRACE(c.label);
        Object& owner = engine.CreateObject("Owner");
        auto& ownAnimator = owner.AddComponent<platform::Animator>();
        Object& head = owner.CreateChild("Head");
        // An empty path drives the owner itself. Head is created in each case, although the last
        // one does not use it.
        Object& target = *c.path == '\0' ? owner : head.CreateChild("Eyes");
        target.AddComponent<platform::SpriteRenderer>();
        ownAnimator.AddState(Blink(c.path));
        // Lets the track find and drive its target first, so the destruction hits one already in
        // use.
        Frames(10);

        // Becomes null when the object itself goes, which later tells that a new child of the same
        // name is needed.
        Object* holder = &target;
        if (c.wholeObject) {
            engine.Destroy(target);
            holder = nullptr;
        } else {
            engine.Destroy(*target.GetComponent<platform::SpriteRenderer>());
        }
        // Runs with nothing to drive; the track has to skip its writes here without touching what
        // was destroyed.
        Frames(10);
        if (holder == nullptr) {
            holder = &head.CreateChild("Eyes");
        }
        auto& replacement = holder->AddComponent<platform::SpriteRenderer>();
        Frames(15);
        // 10 + 10 + 15 frames are 0.58 s, the span of the third picture. The state therefore kept
        // advancing while its target was missing.
        EXPECT_EQ(replacement.sprite().art, "eyes_2.svg");
        engine.DestroyImmediate(owner);
    }
}

TEST_F(AnimatorTest, ATrackFollowsItsPathAsTheHierarchyChanges) {
    // Each change decides which object "Head/Eyes" names from then on.
    Object& head = face.CreateChild("Head");
    // Both ends are 0.5 and the state loops, so any driven renderer reads 0.5 at any moment. The
    // checks show who is driven, not when.
    animator.AddState(Ramp("Fade", AnimatedProperty::Opacity, 0.5f, 0.5f, 1.0f, true, "Head/Eyes"));
    Frames(2);  // no such child yet
    Object& eyes = head.CreateChild("Eyes");
    auto& first = eyes.AddComponent<platform::SpriteRenderer>();
    Frames(1);
    EXPECT_FLOAT_EQ(first.color().a, 0.5f) << "a child made later";

    Object& other = face.CreateChild("Other");
    auto& second = other.AddComponent<platform::SpriteRenderer>();
    eyes.SetName("Closed");
    // Back to alpha 1, so that one more write to the renamed object would show as 0.5.
    first.SetColor(platform::Color::White());
    Frames(1);
    EXPECT_FLOAT_EQ(first.color().a, 1.0f) << "renamed away";
    other.SetName("Eyes");
    // Neither change is enough alone: the path matches once the object has both the name and the
    // parent.
    other.SetParent(&head);
    Frames(1);
    EXPECT_FLOAT_EQ(second.color().a, 0.5f) << "moved under the path and renamed into it";

    Object& earlier = face.CreateChild("Head2");
    Object& twin = earlier.CreateChild("Eyes");
    auto& third = twin.AddComponent<platform::SpriteRenderer>();
    // The old holder gives up the name before the other object takes it, so the path now leads to
    // the twin.
    head.SetName("Gone");
    earlier.SetName("Head");
    Frames(1);
    EXPECT_FLOAT_EQ(third.color().a, 0.5f) << "another parent took the name";
    engine.DestroyImmediate(earlier);
    // This renderer still holds 0.5 from before. Without the reset the last check would pass even
    // if nothing were written.
    second.SetColor(platform::Color::White());
    head.SetName("Head");
    Frames(1);
    EXPECT_FLOAT_EQ(second.color().a, 0.5f) << "the first holder of the name destroyed";
}

// ---- states and transitions ----------------------------------------------------------------

class AnimatorFlowTest : public AnimatorTest {
protected:
    // Idle is added first and so becomes the default. Each state drives a different property, so
    // the values one leaves behind are not overwritten by the next.
    void SetUp() override {
        animator.AddState(Ramp("Idle", AnimatedProperty::ScaleX, 1.0f, 1.0f, 1.0f, true));
        animator.AddState(Ramp("Smile", AnimatedProperty::Opacity, 1.0f, 0.25f, 0.5f));
        animator.AddState(Ramp("Reverse", AnimatedProperty::Rotation, 0.0f, 90.0f, 1.0f));
    }
};

TEST_F(AnimatorFlowTest, FirstStateIsTheDefault) {
    Frames(1);
    EXPECT_EQ(animator.currentStateName(), "Idle");
}

TEST_F(AnimatorFlowTest, SwitchingBackOnRestartsTheChosenDefault) {
    animator.SetDefaultState("Smile");
    animator.Play("Reverse");
    Frames(1);
    // No frame runs between switching on and the check, so the restart cannot wait for the next
    // update. Smile rather than Idle shows that the chosen default wins over the first state
    // added.
    animator.SetEnabled(false);
    animator.SetEnabled(true);
    EXPECT_EQ(animator.currentStateName(), "Smile");
}

TEST_F(AnimatorFlowTest, TriggerFiresItsTransitionAndIsConsumed) {
    animator.AddTransition(AnimatorTransition::OnTrigger("Idle", "Smile", "RuneReaction"));
    Frames(5);
    animator.SetTrigger("RuneReaction");
    Frames(1);
    EXPECT_EQ(animator.currentStateName(), "Smile");
    // A trigger left set would fire again as soon as the animator came back to Idle.
    EXPECT_FALSE(animator.IsTriggerSet("RuneReaction"));
}

TEST_F(AnimatorFlowTest, UnmatchedTriggerWaitsUntilUsedOrReset) {
    // Leaves from Smile, so the trigger set during Idle finds no match and has to wait.
    animator.AddTransition(AnimatorTransition::OnTrigger("Smile", "Reverse", "Attack"));
    Frames(1);
    animator.SetTrigger("Attack");
    Frames(10);
    EXPECT_EQ(animator.currentStateName(), "Idle");
    EXPECT_TRUE(animator.IsTriggerSet("Attack"));
    animator.Play("Smile");
    Frames(1);
    EXPECT_EQ(animator.currentStateName(), "Reverse") << "the waiting trigger fires";

    animator.SetTrigger("Attack");
    // Set and reset with no frame in between, so this time Play leads to Smile and stays there.
    animator.ResetTrigger("Attack");
    animator.Play("Smile");
    Frames(1);
    EXPECT_EQ(animator.currentStateName(), "Smile");
}

TEST_F(AnimatorFlowTest, BoolParametersDriveTransitions) {
    // An empty source name means any state, Reverse included, which is why the held value is
    // tested for restarts below.
    animator.AddTransition(AnimatorTransition::OnBool("", "Reverse", "ToReverse", true));
    animator.AddTransition(AnimatorTransition::OnBool("Reverse", "Idle", "ToDefault", true));
    EXPECT_FALSE(animator.GetBool("ToReverse"));
    Frames(2);
    animator.SetBool("ToReverse", true);
    Frames(1);
    EXPECT_EQ(animator.currentStateName(), "Reverse");
    // The frame that entered Reverse adds no time to it. 30 more frames give 0.5, and one extra
    // would be 0.017 off, far beyond the tolerance.
    Frames(30);
    EXPECT_NEAR(animator.normalizedTime(), 0.5f, kTolerance)
        << "a held parameter does not restart the state it leads to";
    // Cleared before leaving, because its rule applies in any state and could pull the animator
    // out of Idle again.
    animator.SetBool("ToReverse", false);
    animator.SetBool("ToDefault", true);
    Frames(1);
    EXPECT_EQ(animator.currentStateName(), "Idle");
}

TEST_F(AnimatorFlowTest, FalseValueCanBeTheCondition) {
    animator.AddTransition(AnimatorTransition::OnBool("Idle", "Smile", "Hidden", false));
    // Needed before the first frame: a bool that was never set reads as false and would meet this
    // condition at once.
    animator.SetBool("Hidden", true);
    Frames(3);
    EXPECT_EQ(animator.currentStateName(), "Idle");
    animator.SetBool("Hidden", false);
    Frames(1);
    EXPECT_EQ(animator.currentStateName(), "Smile");
}

TEST_F(AnimatorFlowTest, StateLeavesAtItsEndWithItsLastValuesWritten) {
    animator.AddTransition(AnimatorTransition::AtEnd("Smile", "Idle"));
    animator.Play("Smile");
    // 25 frames are 0.42 s of a half-second state; the next 6 carry it past the end.
    Frames(25);
    EXPECT_EQ(animator.currentStateName(), "Smile");
    Frames(6);
    EXPECT_EQ(animator.currentStateName(), "Idle");
    // The step that crosses the end must still write the last key exactly. Idle does not touch
    // opacity, so the value remains to be read.
    EXPECT_FLOAT_EQ(alpha(), 0.25f);
}

TEST_F(AnimatorFlowTest, TriggerFromAnyStateRestartsTheCurrentOne) {
    animator.AddTransition(AnimatorTransition::OnTrigger("", "Reverse", "Hit"));
    animator.Play("Reverse");
    Frames(30);
    animator.SetTrigger("Hit");
    // Unlike a held bool, a trigger does re-enter the current state: time falls from about 0.5
    // back to near zero.
    Frames(1);
    EXPECT_EQ(animator.currentStateName(), "Reverse");
    EXPECT_LT(animator.normalizedTime(), 0.1f);
}

TEST_F(AnimatorFlowTest, PlayOfAnUnknownStateIsLoggedAndIgnored) {
    Frames(1);
    animator.Play("Nope");
    EXPECT_EQ(animator.currentStateName(), "Idle");
    // Asserted first because back() on an empty log is undefined.
    ASSERT_FALSE(engine.log().lines().empty());
    EXPECT_NE(engine.log().lines().back().find("Nope"), std::string::npos);
}

TEST_F(AnimatorFlowTest, InspectShowsStateAndTriggers) {
    // No transition uses this trigger, so it is still set after the frame and Inspect can list it.
    animator.SetTrigger("Attack");
    Frames(1);
    nlohmann::json out;
    animator.Inspect(out);
    EXPECT_EQ(out["state"], "Idle");
    EXPECT_EQ(out["triggers"], nlohmann::json({"Attack"}));
}

// ---- speed, clocks and the enabled flag ----------------------------------------------------

TEST_F(AnimatorTest, SpeedScalesProgressAndZeroFreezes) {
    animator.AddState(Ramp("Move", AnimatedProperty::PositionX, 0.0f, 10.0f));
    Frames(6);
    animator.SetSpeed(0.0f);
    // About 1.0, since 6 frames are a tenth of a ten-unit ramp.
    const float frozen = transform().localPosition().x;
    Frames(30);
    EXPECT_FLOAT_EQ(transform().localPosition().x, frozen);
    animator.SetSpeed(2.0f);
    Frames(6);
    // At double speed 6 frames count as 0.2 s, which adds 2 units to the frozen position.
    EXPECT_NEAR(transform().localPosition().x, frozen + 2.0f, kTolerance);
}

TEST_F(AnimatorTest, UnscaledAnimatorRunsWhileGameTimeIsFrozen) {
    Object& label = engine.CreateObject("Label");
    auto& unscaled = label.AddComponent<platform::Animator>();
    unscaled.SetUseUnscaledTime(true);
    unscaled.AddState(Ramp("Pop", AnimatedProperty::ScaleX, 0.0f, 1.0f));
    animator.AddState(Ramp("Pop", AnimatedProperty::ScaleX, 0.0f, 1.0f));
    // Both animators have the same ramp and differ in the clock they follow. The scaled one has to
    // stay at its first key, 0.
    engine.clock().SetTimeScale(0.0f);
    Frames(30);
    EXPECT_NEAR(Transform::Of(label).localScale().x, 0.5f, kTolerance);
    EXPECT_FLOAT_EQ(transform().localScale().x, 0.0f);
}

TEST_F(AnimatorTest, SwitchedOffAnimatorNeitherAdvancesNorWrites) {
    animator.AddState(Ramp("Move", AnimatedProperty::PositionX, 0.0f, 10.0f));
    Frames(30);
    animator.SetEnabled(false);
    // A value the ramp never produces, so any write by the switched-off animator would show.
    transform().SetLocalPosition({-1, 0});
    Frames(30);
    EXPECT_FLOAT_EQ(transform().localPosition().x, -1.0f);
    animator.SetEnabled(true);
    Frames(6);
    // 6 frames from the start give 1. Resuming at the half-second mark would give about 6.
    EXPECT_NEAR(transform().localPosition().x, 1.0f, kTolerance) << "restarted from the default";
}

TEST_F(AnimatorTest, PlayBeforeTheFirstActivationIsKept) {
    Object& hidden = engine.CreateObject("Hidden");
    // Made inactive before the animator is added, so Play below comes before its first activation.
    // That activation must not replace Show with the default, Idle.
    hidden.SetActive(false);
    auto& late = hidden.AddComponent<platform::Animator>();
    late.AddState(Ramp("Idle", AnimatedProperty::ScaleX, 1.0f, 1.0f));
    late.AddState(Ramp("Show", AnimatedProperty::ScaleX, 0.0f, 1.0f));
    late.Play("Show");
    hidden.SetActive(true);
    Frames(1);
    EXPECT_EQ(late.currentStateName(), "Show");
}

}  // namespace
