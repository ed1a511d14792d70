#pragma once
// The game promoted by the cross-promotion icon ad: set by a filler, then its picture loaded.

#include "ads/pomvex_game_record.h"

class PomvexAdIcon final : public PomvexGameRecord<PomvexAdIcon> {};
