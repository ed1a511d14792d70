/*
 * Pins down the names and starting values of the game's persistent and shared state. Save keys are
 * compared with literal strings, then the composed ones are checked for clashes. The initial
 * values of the statics are examined in a child process, because tests in this binary assign them.
 * The remaining tests go through a variable registry that reads and writes those same statics, and
 * their fixture saves the values before each test and puts them back afterwards.
 */
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/variable_registry.h"
#include "state/save_key.h"
#include "state/shared_statics.h"
#include "state/variables.h"

namespace {

struct KeyCase {
    std::string_view actual;
    std::string_view expected;
};

// These strings name data already stored on players' devices, so they may never drift.
TEST(VariablesTest, KeyStringsMatchTheStoredNames) {
    // The expected side is written out as literals, so a changed constant fails here instead of
    // changing both sides at once. The last two rows are tags containing a space, not save keys.
    const std::vector<KeyCase> cases = {
        {Variables::SoundSettings_SaveKey, "SoundSettings_SaveKey"},
        {Variables::MusicSettings_SaveKey, "MusicSettings_SaveKey"},
        {Variables::LevelStars_SaveKey, "LevelStars_SaveKey"},
        {Variables::LevelIsLock_SaveKey, "LevelIsLock_SaveKey"},
        {Variables::RuneCount_SaveKey, "RuneCount_SaveKey"},
        {Variables::Count_SaveKey, "Count_SaveKey"},
        {Variables::VideoShowed_SaveKey, "VideoShowed_SaveKey"},
        {Variables::CurrentCharacter_SaveKey, "CurrentCharacter_SaveKey"},
        {Variables::CharacterIsOpen_SaveKey, "CharacterIsOpen_SaveKey"},
        {Variables::RateAfter2Win_SaveKey, "RateAfter2Win_SaveKey"},
        {Variables::TutorialIsDone_SaveKey, "TutorialIsDone_SaveKey"},
        {Variables::RightPoint_Tag, "Right Point"},
        {Variables::LeftPoint_Tag, "Left Point"},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(c.actual, c.expected);
    }
}

// The built key is held as an owning string, so a row stays valid after the call that produced it
// has returned.
struct CompositeCase {
    std::string actual;
    std::string_view expected;
};

TEST(SaveKeyTest, CompositeKeysArePrefixDecimalIndexSuffix) {
    // The index is plain decimal without padding, and the suffix may be left out: prefix P with
    // 120 gives P120. CharacterVideoShowed(3) puts the index between two constants, giving
    // CurrentCharacter_SaveKey, 3, VideoShowed_SaveKey. LevelsMax is 12, so the last level ends in
    // 11.
    const std::vector<CompositeCase> cases = {
        {SaveKey::LevelStars(0), "LevelStars_SaveKey0"},
        {SaveKey::LevelStars(10), "LevelStars_SaveKey10"},
        {SaveKey::LevelStars(Variables::LevelsMax - 1), "LevelStars_SaveKey11"},
        {SaveKey::CharacterIsOpen(0), "CharacterIsOpen_SaveKey0"},
        {SaveKey::CharacterIsOpen(9), "CharacterIsOpen_SaveKey9"},
        {SaveKey::CharacterVideoShowed(3), "CurrentCharacter_SaveKey3VideoShowed_SaveKey"},
        {SaveKey::CharacterVideoShowed(10), "CurrentCharacter_SaveKey10VideoShowed_SaveKey"},
        {SaveKey::TutorialIsDone(), "TutorialIsDone_SaveKey0"},
        {SaveKey::Composite("P", 7, "S"), "P7S"},
        {SaveKey::Composite("P", 120), "P120"},
    };
    for (const CompositeCase& c : cases) {
        EXPECT_EQ(c.actual, c.expected);
    }
}

// Every key the game writes must name its own value; a clash would mix two kinds of progress.
TEST(SaveKeyTest, NoTwoStoredKeysCollide) {
    // Five single keys start the list; 12 level keys and 2 keys for each of 10 characters follow,
    // which makes 37. A new kind of stored key has to be added here to be covered.
    std::vector<std::string> keys = {
        std::string(Variables::SoundSettings_SaveKey),
        std::string(Variables::RuneCount_SaveKey),
        std::string(Variables::CurrentCharacter_SaveKey),
        std::string(Variables::RateAfter2Win_SaveKey),
        SaveKey::TutorialIsDone(),
    };
    for (int level = 0; level < Variables::LevelsMax; ++level) {
        keys.push_back(SaveKey::LevelStars(level));
    }
    // The count is a literal because CharactersMax is assignable; 10 is its initial value.
    for (int character = 0; character < 10; ++character) {
        keys.push_back(SaveKey::CharacterIsOpen(character));
        keys.push_back(SaveKey::CharacterVideoShowed(character));
    }
    // A set drops duplicates, so any clash makes it smaller than the list.
    const std::set<std::string> distinct(keys.begin(), keys.end());
    EXPECT_EQ(distinct.size(), keys.size());
}

// Runs in a fresh process so that statics other tests have assigned do not leak in.
void ExitUnlessInitialValues() {
    const bool initial = Variables::BackScreenName.empty() && Variables::CurrentCharacter == 0 &&
                         Variables::CharactersMax == 10 && Variables::CurrentLevel == 0 &&
                         Variables::LevelsMax == 12 && !Variables::InfinityLvl;
    if (!initial) {
        // The values go to stderr because the test framework shows the child's stderr when a death
        // test fails, which tells which static was off.
        std::fprintf(stderr,
                     "BackScreenName='%s' CurrentCharacter=%d CharactersMax=%d "
                     "CurrentLevel=%d LevelsMax=%d InfinityLvl=%d\n",
                     Variables::BackScreenName.c_str(), Variables::CurrentCharacter,
                     Variables::CharactersMax, Variables::CurrentLevel, Variables::LevelsMax,
                     Variables::InfinityLvl ? 1 : 0);
    }
    // Ends the whole process, so this may be called only inside a death test. The exit code is the
    // sole result handed to the parent.
    std::exit(initial ? 0 : 1);
}

TEST(VariablesDeathTest, ARunStartsFromTheInitialValues) {
    // The threadsafe style starts the test binary again for the child, so its statics are freshly
    // initialised. A plain fork would inherit whatever earlier tests had assigned.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The empty pattern matches any stderr text, so the exit code alone decides.
    EXPECT_EXIT(ExitUnlessInitialValues(), testing::ExitedWithCode(0), "");
}

// Keeps the statics as they were, since they are shared by the whole test binary.
class SharedStaticsTest : public testing::Test {
protected:
    void SetUp() override { RegisterSharedStatics(registry_); }
    // Runs even when an ASSERT has ended the test body early, so a failing test does not spoil the
    // next one. LevelsMax is not restored because no test here assigns it.
    void TearDown() override {
        Variables::BackScreenName = savedBackScreenName_;
        Variables::CurrentCharacter = savedCurrentCharacter_;
        Variables::CharactersMax = savedCharactersMax_;
        Variables::CurrentLevel = savedCurrentLevel_;
        Variables::InfinityLvl = savedInfinityLvl_;
    }

    nlohmann::json Dump() const {
        nlohmann::json out;
        registry_.WriteJson(out);
        return out;
    }

    platform::VariableRegistry registry_;

private:
    // These initialisers run while the fixture is constructed, before SetUp and the test body, so
    // they hold the values from before the test. A static newly changed by these tests needs a
    // field here and a line in TearDown.
    std::string savedBackScreenName_ = Variables::BackScreenName;
    int savedCurrentCharacter_ = Variables::CurrentCharacter;
    int savedCharactersMax_ = Variables::CharactersMax;
    int savedCurrentLevel_ = Variables::CurrentLevel;
    bool savedInfinityLvl_ = Variables::InfinityLvl;
};

TEST_F(SharedStaticsTest, DumpShowsTheCurrentValues) {
    Variables::CurrentLevel = 7;
    Variables::InfinityLvl = true;
    Variables::CurrentCharacter = 4;
    Variables::BackScreenName = "Levels";

    const nlohmann::json dump = Dump();
    // Four statics assigned above plus CharactersMax and LevelsMax. Registering another one
    // changes this count.
    EXPECT_EQ(dump.size(), 6u);
    EXPECT_EQ(dump.at("Variables.CurrentLevel"), 7);
    EXPECT_EQ(dump.at("Variables.InfinityLvl"), true);
    EXPECT_EQ(dump.at("Variables.CurrentCharacter"), 4);
    EXPECT_EQ(dump.at("Variables.BackScreenName"), "Levels");
    EXPECT_EQ(dump.at("Variables.CharactersMax"), Variables::CharactersMax);
    EXPECT_EQ(dump.at("Variables.LevelsMax"), 12);
}

TEST_F(SharedStaticsTest, SetWritesTheStatics) {
    // Values arrive as text and are converted to the type of the static, here an int, a bool and a
    // string. ASSERT stops the test at the first refused write, as the checks below would then
    // mean nothing.
    ASSERT_TRUE(registry_.Set("Variables.CurrentLevel", "11"));
    ASSERT_TRUE(registry_.Set("Variables.InfinityLvl", "true"));
    ASSERT_TRUE(registry_.Set("Variables.CurrentCharacter", "9"));
    ASSERT_TRUE(registry_.Set("Variables.BackScreenName", "StartScreen"));

    EXPECT_EQ(Variables::CurrentLevel, 11);
    EXPECT_TRUE(Variables::InfinityLvl);
    EXPECT_EQ(Variables::CurrentCharacter, 9);
    EXPECT_EQ(Variables::BackScreenName, "StartScreen");
}

TEST_F(SharedStaticsTest, LevelsMaxIsReadOnly) {
    // Without this check, the refusal below could also come from a name that was never registered.
    EXPECT_TRUE(registry_.Has("Variables.LevelsMax"));
    EXPECT_FALSE(registry_.Set("Variables.LevelsMax", "5"));
    EXPECT_EQ(Dump().at("Variables.LevelsMax"), 12);
}

}  // namespace
