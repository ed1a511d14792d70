#pragma once
// The build configuration every platform record shares: the tool flags and the general settings.

#include "ads/general.h"

class ConfigFile;

struct ProjectConfig {
    bool ApplyKeyOnStart = true;
    bool ApplyInfoOnStart = false;
    ::General General;

protected:
    // Fills the shared fields from the root of a platform record's file.
    void ReadProjectFields(const ConfigFile& file);
};
