#pragma once
// Composite settings keys: a prefix, an index in plain decimal, then an optional suffix.

#include <string>
#include <string_view>

#include "state/variables.h"

class SaveKey {
public:
    SaveKey() = delete;

    // `index` is never negative, so the key carries no sign and no leading zeros.
    static std::string Composite(std::string_view prefix, int index, std::string_view suffix = {}) {
        std::string key(prefix);
        key += std::to_string(index);
        key += suffix;
        return key;
    }

    static std::string LevelStars(int level) {
        return Composite(Variables::LevelStars_SaveKey, level);
    }
    static std::string CharacterIsOpen(int character) {
        return Composite(Variables::CharacterIsOpen_SaveKey, character);
    }
    static std::string CharacterVideoShowed(int character) {
        return Composite(Variables::CurrentCharacter_SaveKey, character,
                         Variables::VideoShowed_SaveKey);
    }
    // The tutorial flag only ever lives under index 0.
    static std::string TutorialIsDone(int index = 0) {
        return Composite(Variables::TutorialIsDone_SaveKey, index);
    }
};
