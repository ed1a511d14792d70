/*
 * Registers the address of each listed static under a dotted name, giving the registry the live
 * variable.
 */
#include "state/shared_statics.h"

#include "state/variables.h"

void RegisterSharedStatics(platform::VariableRegistry& registry) {
    registry.Add("Variables.CurrentLevel", &Variables::CurrentLevel);
    registry.Add("Variables.InfinityLvl", &Variables::InfinityLvl);
    registry.Add("Variables.CurrentCharacter", &Variables::CurrentCharacter);
    registry.Add("Variables.BackScreenName", &Variables::BackScreenName);
    registry.Add("Variables.CharactersMax", &Variables::CharactersMax);
    // LevelsMax is constexpr, so its address is a pointer to const.
    registry.Add("Variables.LevelsMax", &Variables::LevelsMax);
}
