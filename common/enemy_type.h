#pragma once
// The kinds of enemy. Stored with every enemy template and reported on each pass, so the
// numbers are fixed.

enum class EnemyType {
    type1 = 0,
    type2 = 1,
    type3 = 2,
    type4 = 3,
    type0 = 4,
    boss1 = 5,
    boss2 = 6,
    boss3 = 7,
    boss2mini = 8,
};
