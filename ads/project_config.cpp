/*
 * Fills the shared fields from the file's root; the flags passed here match the header's initial
 * values.
 */
#include "ads/project_config.h"

#include "ads/config_file.h"

void ProjectConfig::ReadProjectFields(const ConfigFile& file) {
    ApplyKeyOnStart = file.Bool(file.root(), "ApplyKeyOnStart", true);
    ApplyInfoOnStart = file.Bool(file.root(), "ApplyInfoOnStart", false);
    General = ::General::FromJson(file, file.Object(file.root(), "General"));
}
