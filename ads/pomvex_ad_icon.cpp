/*
 * Four strings and a picture, kept apart from the full-screen ad's, so both formats can promote
 * different games.
 */
#include "ads/pomvex_ad_icon.h"

std::string PomvexAdIcon::key;
std::string PomvexAdIcon::name;
std::string PomvexAdIcon::imageURL;
std::string PomvexAdIcon::gameURL;
PomvexPicture PomvexAdIcon::_sprite;
