#pragma once
// The packs one level may draw from; an index listed twice is drawn twice as often.

#include <vector>

struct LevelsEnemiesI {
    std::vector<int> EnemyTypeI;
};
