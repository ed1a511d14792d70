// The hero's smile and blink: the exact opacity steps, frozen game time, and which sprites fade.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/world/animator.h"
#include "platform/world/contact_area_2d.h"
#include "platform/world/sprite_renderer.h"
#include "play/character_ctrl.h"
#include "scenes/hero_templates.h"
#include "tests/test_engine.h"

namespace {

using platform::Color;
using platform::Engine;
using platform::SpriteRenderer;

// Runs a CharacterCtrl inside a quiet engine and checks the opacity it writes after each simulated
// frame. The first fixture builds a small hero by hand, one hidden sprite included, and its tests
// compare the head's alpha with a table from BlinkSequence, where entry n is the value due n
// frames after GetDamage. The second fixture loads heroes through the template registry instead,
// once from the shipped content and once from a JSON file written for the test. Time moves only
// through Frames, in steps of one sixtieth of a second, so each frame count in a test is exact.
constexpr double kFrame = 1.0 / 60.0;

// The opacities one blink writes, in hundredths: two fades down to 67 and back up to 100,
// then the final write of 100.
std::vector<float> BlinkSequence() {
    // Counting in whole hundredths keeps rounding from piling up over the steps. Each fade gives
    // 11 values down (97 to 67) and 11 up (70 to 100), so two fades make 44 and the last push
    // makes 45. Entry 3 is 0.88, entry 10 is the low point of 0.67, and entry 22 starts the second
    // fade at 0.97.
    std::vector<float> sequence;
    for (int fade = 0; fade < 2; ++fade) {
        for (int hundredths = 97; hundredths >= 67; hundredths -= 3) {
            sequence.push_back(static_cast<float>(hundredths) / 100.0f);
        }
        for (int hundredths = 70; hundredths <= 100; hundredths += 3) {
            sequence.push_back(static_cast<float>(hundredths) / 100.0f);
        }
    }
    sequence.push_back(1.0f);
    return sequence;
}

class CharacterCtrlTest : public ::testing::Test {
protected:
    // Four different channel values, none of them 1, so a blink that touched red, green or blue,
    // or mixed channels up, would show in a comparison.
    static constexpr Color kBodyTint{0.5f, 0.6f, 0.7f, 0.8f};
    static constexpr Color kHiddenTint{0.2f, 0.3f, 0.4f, 0.5f};

    void SetUp() override {
        platform::Object& root = engine.CreateObject("vellor_0");
        root.SetTag("Character");
        head = &root.AddComponent<SpriteRenderer>();
        platform::Object& body = root.CreateChild("Body");
        this->body = &body.AddComponent<SpriteRenderer>();
        this->body->SetColor(kBodyTint);
        platform::Object& hidden = root.CreateChild("Hat");
        // Switched off before the frame that starts the hero, so the hat is missing from the
        // collected parts. Activating it any later than that frame does not add it.
        hidden.SetActive(false);
        hat = &hidden.AddComponent<SpriteRenderer>();
        hat->SetColor(kHiddenTint);
        face = &root.CreateChild("Face").AddComponent<platform::Animator>();
        hero = &root.AddComponent<CharacterCtrl>();
        hero->FaceAnimator = face;
        Frames(1);  // the hero's start step collects its sprites
    }

    void Frames(int count) { RunFrames(engine, count, kFrame); }

    // The engine owns the objects and components; the pointers below only borrow them and hold for
    // as long as it lives.
    Engine engine{QuietOptions()};
    CharacterCtrl* hero = nullptr;
    SpriteRenderer* head = nullptr;
    SpriteRenderer* body = nullptr;
    SpriteRenderer* hat = nullptr;
    platform::Animator* face = nullptr;
};

TEST_F(CharacterCtrlTest, StartCollectsTheActiveSpritesRootFirst) {
    EXPECT_EQ(hero->SpriteParts, (std::vector<platform::ComponentRef<SpriteRenderer>>{head, body}));
}

// GetDamage writes entry 0 before any frame runs, so the loop checks first and steps afterwards.
// The routine must be gone at entry 44 itself, in the same frame as the final write, not one frame
// later.
TEST_F(CharacterCtrlTest, BlinkWritesFortyFourStepsAndAFinalOneFramePerStep) {
    const std::vector<float> expected = BlinkSequence();
    ASSERT_EQ(expected.size(), 45u);
    hero->GetDamage();  // the first step runs at once
    for (std::size_t step = 0; step < expected.size(); ++step) {
        SCOPED_TRACE(step);
        EXPECT_NEAR(head->color().a, expected[step], 1e-5f);
        EXPECT_EQ(engine.runningRoutineCount(), step + 1 < expected.size() ? 1u : 0u);
        Frames(1);
    }
    EXPECT_EQ(head->color().a, 1.0f);
    EXPECT_EQ(engine.runningRoutineCount(), 0u);
}

// Three frames bring the alpha to entry 3, 0.88. Twenty frozen frames must leave it there, and the
// first frame after the thaw must give entry 4, 0.85, with no steps skipped to catch up.
TEST_F(CharacterCtrlTest, BlinkHoldsWhileGameTimeIsFrozen) {
    const std::vector<float> expected = BlinkSequence();
    hero->GetDamage();
    Frames(3);
    engine.clock().SetTimeScale(0.0f);
    Frames(20);
    EXPECT_NEAR(head->color().a, expected[3], 1e-5f);
    engine.clock().SetTimeScale(1.0f);
    Frames(1);
    EXPECT_NEAR(head->color().a, expected[4], 1e-5f);
}

TEST_F(CharacterCtrlTest, OnlyOpacityChangesAndEveryPartEndsOpaque) {
    hero->GetDamage();
    Frames(5);
    EXPECT_EQ(body->color(), kBodyTint.WithAlpha(head->color().a));
    hat->gameObject().SetActive(true);  // shown after the start: never faded
    // A blink needs 44 frames after the call and 5 have run, so 60 more leave ample room for it to
    // finish. The body ends at alpha 1, not at the 0.8 it started with.
    Frames(60);
    EXPECT_EQ(head->color(), Color::White());
    EXPECT_EQ(body->color(), kBodyTint.WithAlpha(1.0f));
    EXPECT_EQ(hat->color(), kHiddenTint);
}

TEST_F(CharacterCtrlTest, SmileFiresTheFaceTriggerWithoutStoppingABlink) {
    hero->GetDamage();
    Frames(2);
    hero->Smile();
    // Read before the next frame, while the trigger is still waiting to be consumed by the
    // animator.
    EXPECT_TRUE(face->IsTriggerSet("RuneReaction"));
    Frames(1);
    EXPECT_NEAR(head->color().a, BlinkSequence()[3], 1e-5f);
    EXPECT_EQ(engine.runningRoutineCount(), 1u);
}

// Both routines keep running side by side. On the frame after the second call the older blink is
// due 0.79 and the newer one 0.94; the newer writes last, so 0.94 is seen.
TEST_F(CharacterCtrlTest, OverlappingBlinksTheLaterWriteOfAFrameWins) {
    const std::vector<float> expected = BlinkSequence();
    hero->GetDamage();
    Frames(5);
    hero->GetDamage();
    EXPECT_NEAR(head->color().a, expected[0], 1e-5f);
    Frames(1);
    EXPECT_NEAR(head->color().a, expected[1], 1e-5f);
    EXPECT_EQ(engine.runningRoutineCount(), 2u);
    Frames(50);
    EXPECT_EQ(engine.runningRoutineCount(), 0u);
    EXPECT_EQ(head->color().a, 1.0f);
}

// ---- Hero templates -------------------------------------------------------------------------

class HeroTemplateTest : public ::testing::Test {
protected:
    void Frames(int count) { RunFrames(engine, count, kFrame); }

    Engine engine{QuietOptions()};
};

TEST_F(HeroTemplateTest, TheShippedHeroIsACharacterThatSmilesAndBlinks) {
    RegisterHeroTemplates(engine);
    const platform::Template* tmpl = engine.templates().Load(HeroTemplatePath("vellor_0"));
    ASSERT_NE(tmpl, nullptr);
    platform::Object& hero = engine.Instantiate(*tmpl);
    Frames(1);
    EXPECT_TRUE(hero.CompareTag("Character"));
    EXPECT_NE(hero.GetComponent<platform::ContactArea2D>(), nullptr);
    auto* controller = hero.GetComponent<CharacterCtrl>();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->FaceAnimator, nullptr);
    EXPECT_GE(controller->SpriteParts.size(), 2u);
    for (const auto& part : controller->SpriteParts) {
        EXPECT_FALSE(part->sprite().empty());
        EXPECT_TRUE(engine.assets().PathOf("art/" + part->sprite().art).has_value())
            << part->sprite().art;
    }

    platform::Animator& face = *controller->FaceAnimator;
    EXPECT_EQ(face.currentStateName(), "Idle");
    controller->Smile();
    Frames(1);
    EXPECT_EQ(face.currentStateName(), "Smile");
    // Two seconds of game time, enough for the smile clip to end and the face to fall back to Idle
    // by itself.
    Frames(120);
    EXPECT_EQ(face.currentStateName(), "Idle") << "the smile plays once";
}

TEST_F(HeroTemplateTest, ABrokenEntryIsLeftOutWithALogLine) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const std::filesystem::path content =
        std::filesystem::temp_directory_path() / ("hero_templates_" + std::to_string(getpid()));
    std::filesystem::create_directories(content / "data");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before registration reads it. The broken entry, with its empty part list, comes first, so
    // finding the plain one also shows that reading goes on past a bad entry.
    std::ofstream(content / "data" / "heroes.json") << R"({"heroes": [
        {"name": "broken", "parts": []},
        {"name": "plain", "contact": {"size": [1, 2], "offset": [0, 1]},
         "parts": [{"name": "Body", "art": "a.svg", "size": [1, 1], "position": [0, 0.5], "order": 20}],
         "face": {"position": [0, 1], "size": [1, 1], "order": 21,
                  "idle": "i.svg", "blink": "b.svg", "smile": "s.svg"}}]})";
    platform::EngineOptions options = QuietOptions();
    options.contentDir = content;
    Engine local(options);
    RegisterHeroTemplates(local);
    std::filesystem::remove_all(content);

    EXPECT_NE(local.templates().Load(HeroTemplatePath("plain")), nullptr);
    // Counted before the broken template is asked for, so a line logged by that failed lookup
    // could not be mistaken for the one from registration.
    const std::size_t logged = local.log().lines().size();
    EXPECT_EQ(local.templates().Load(HeroTemplatePath("broken")), nullptr);
    EXPECT_EQ(logged, 1u) << "one line for the broken entry";
}

}  // namespace
