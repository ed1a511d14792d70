/*
 * Four strings and a picture, one set for the whole program rather than one per ad copy.
 */
#include "ads/pomvex_ad.h"

std::string PomvexAd::key;
std::string PomvexAd::name;
std::string PomvexAd::imageURL;
std::string PomvexAd::gameURL;
PomvexPicture PomvexAd::_sprite;
