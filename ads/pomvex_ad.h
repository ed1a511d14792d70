#pragma once
// The game promoted by the cross-promotion full-screen ad: set by a filler, then its picture
// loaded.

#include "ads/pomvex_game_record.h"

class PomvexAd final : public PomvexGameRecord<PomvexAd> {};
