#pragma once
// The enemy objects of one pack: all on the play screen from its start, idle until chosen.

#include <vector>

#include "platform/core/component_ref.h"

class EnemyCtrl;

struct EnemiesPack {
    std::vector<platform::ComponentRef<::EnemyCtrl>> EnemyCtrl;
};
