#pragma once
// The enemy objects of one pack: all on the play screen from its start, idle until chosen.

#include <vector>

class EnemyCtrl;

struct EnemiesPack {
    std::vector<::EnemyCtrl*> EnemyCtrl;
};
