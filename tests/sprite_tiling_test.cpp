// Backdrop layers: widening at the global speed factor, the animation mode, frozen game time.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/world/animator.h"
#include "platform/world/sprite_renderer.h"
#include "play/sprite_tiling.h"
#include "play/sprite_tiling_helper.h"
#include "tests/test_engine.h"

namespace {

using platform::Engine;
using platform::SpriteRenderer;
using platform::Vector2;

constexpr double kFrame = 1.0 / 60.0;
constexpr Vector2 kStartSize{4.0f, 2.0f};

class SpriteTilingTest : public ::testing::Test {
protected:
    // The factor is static and shared by every layer, so TearDown puts 1 back for whichever test
    // runs next. A value of 2 makes a forgotten multiplication visible.
    void SetUp() override { SpriteTilingHelper::TilingSpeedCoefficient = 2.0f; }
    void TearDown() override { SpriteTilingHelper::TilingSpeedCoefficient = 1.0f; }

    // A tiled layer with a switched-off animator whose speed is 0.7.
    SpriteTiling& MakeLayer(bool animated) {
        platform::Object& layer = engine.CreateObject("Hills");
        renderer =
            &layer.AddComponent<SpriteRenderer>(platform::Sprite{"backdrop/hills.svg", {4, 2}});
        renderer->SetDrawMode(platform::SpriteDrawMode::Tiled);
        renderer->SetSize(kStartSize);
        animator = &layer.AddComponent<platform::Animator>();
        animator->SetEnabled(false);
        // 0.7 differs from the speed of about 0.2 that the animation mode works out, so a test can
        // tell whether the component wrote to the animator.
        animator->SetSpeed(0.7f);
        auto& tiling = layer.AddComponent<SpriteTiling>();
        tiling.useAnimationTiling = animated;
        tiling.animationTilingSpeed = 3.0f;
        tiling.fixSpeed = 0.5f;
        return tiling;
    }

    void Frames(int count) { RunFrames(engine, count, kFrame); }

    Engine engine{QuietOptions()};
    SpriteRenderer* renderer = nullptr;
    platform::Animator* animator = nullptr;
};

// The tiling speed keeps its default here. At factor 2 the layer gains 2/60 in a frame, so sixty
// frames take the width from 4 to 6. The second tolerance is wider because sixty float additions
// gather rounding.
TEST_F(SpriteTilingTest, WidensByFactorTimesSpeedPerSecond) {
    MakeLayer(false);
    Frames(1);
    EXPECT_NEAR(renderer->size().x, kStartSize.x + 2.0f / 60.0f, 1e-5f);
    Frames(59);
    EXPECT_NEAR(renderer->size().x, kStartSize.x + 2.0f, 1e-3f);
    EXPECT_EQ(renderer->size().y, kStartSize.y);
}

TEST_F(SpriteTilingTest, FactorChangesTakeEffectAtTheNextFrame) {
    SpriteTiling& tiling = MakeLayer(false);
    tiling.tilingSpeed = 0.5f;
    Frames(1);
    // Read after a frame at the old factor, so the difference holds one frame at the new one: 0.5
    // * 5.5 / 60, about 0.046.
    const float before = renderer->size().x;
    SpriteTilingHelper::TilingSpeedCoefficient = 5.5f;
    Frames(1);
    EXPECT_NEAR(renderer->size().x - before, 0.5f * 5.5f / 60.0f, 1e-5f);
}

TEST_F(SpriteTilingTest, FrozenGameTimeStopsWidening) {
    MakeLayer(false);
    Frames(10);
    const float width = renderer->size().x;
    engine.clock().SetTimeScale(0.0f);
    Frames(30);
    EXPECT_EQ(renderer->size().x, width);
}

TEST_F(SpriteTilingTest, HeightIsPutBackEveryFrame) {
    MakeLayer(false);
    Frames(2);
    // Only the height is disturbed; the current width is passed back so that the widening carries
    // on.
    renderer->SetSize({renderer->size().x, 7.0f});
    Frames(1);
    EXPECT_EQ(renderer->size().y, kStartSize.y);
}

TEST_F(SpriteTilingTest, WideningModeLeavesTheAnimatorAlone) {
    MakeLayer(false);
    Frames(10);
    EXPECT_FALSE(animator->enabled());
    EXPECT_EQ(animator->speed(), 0.7f);
}

TEST_F(SpriteTilingTest, AnimationModeEnablesAndDrivesTheAnimator) {
    MakeLayer(true);
    Frames(3);
    EXPECT_TRUE(animator->enabled());
    const float frameTime = engine.clock().deltaTime();
    // With frames of 1/60 second this is 3 * 2 / 60 / 0.5, about 0.2.
    EXPECT_FLOAT_EQ(animator->speed(), 3.0f * 2.0f * frameTime / 0.5f);
    EXPECT_EQ(renderer->size(), kStartSize) << "the animated layer is not widened";
    engine.clock().SetTimeScale(0.0f);
    // The speed is worked out anew from the frame time, so a frame of no game time brings it to 0
    // instead of leaving the last value.
    Frames(1);
    EXPECT_EQ(animator->speed(), 0.0f);
}

}  // namespace
