/*
 * Defines the mutable statics with the values a run starts from.
 */
#include "state/variables.h"

std::string Variables::BackScreenName;
int Variables::CurrentCharacter = 0;
int Variables::CharactersMax = 10;
int Variables::CurrentLevel = 0;
bool Variables::InfinityLvl = false;
