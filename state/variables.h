/*
 * Holds key strings, some of which SaveKey extends with an index, beside public statics that work
 * as shared global state.
 */
#pragma once
// The settings-store keys of the saved progress and the statics passed between screens.

#include <string>
#include <string_view>

class Variables {
public:
    Variables() = delete;

    static constexpr std::string_view SoundSettings_SaveKey = "SoundSettings_SaveKey";
    static constexpr std::string_view MusicSettings_SaveKey = "MusicSettings_SaveKey";
    // SaveKey appends the level number, so level 4 becomes LevelStars_SaveKey4.
    static constexpr std::string_view LevelStars_SaveKey = "LevelStars_SaveKey";
    static constexpr std::string_view LevelIsLock_SaveKey = "LevelIsLock_SaveKey";
    static constexpr std::string_view RuneCount_SaveKey = "RuneCount_SaveKey";
    static constexpr std::string_view Count_SaveKey = "Count_SaveKey";
    static constexpr std::string_view VideoShowed_SaveKey = "VideoShowed_SaveKey";
    // Also the prefix of the per-character video key: character 3 gives
    // CurrentCharacter_SaveKey3VideoShowed_SaveKey.
    static constexpr std::string_view CurrentCharacter_SaveKey = "CurrentCharacter_SaveKey";
    static constexpr std::string_view CharacterIsOpen_SaveKey = "CharacterIsOpen_SaveKey";
    static constexpr std::string_view RateAfter2Win_SaveKey = "RateAfter2Win_SaveKey";
    static constexpr std::string_view TutorialIsDone_SaveKey = "TutorialIsDone_SaveKey";
    static constexpr std::string_view RightPoint_Tag = "Right Point";
    static constexpr std::string_view LeftPoint_Tag = "Left Point";

    // Live for the whole run and are never reset; only the stored settings persist.
    static std::string BackScreenName;
    static int CurrentCharacter;
    static int CharactersMax;
    static int CurrentLevel;
    // Being constexpr it is implicitly inline and needs no definition in the .cpp, unlike the
    // mutable statics around it.
    static constexpr int LevelsMax = 12;
    static bool InfinityLvl;
};
