/*
 * Defines the shared answer text, empty at startup, that PomvexLinkButton polls.
 */
#include "ads/pomvex_link_button_helper.h"

std::string PomvexLinkButtonHelper::dataWWW;
