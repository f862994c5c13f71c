// fight_timing.cpp — each opponent's frame counts.
#include "fight_timing.h"

namespace gen {

// DARO's punch gives 0.9 s to raise the guard and his exchanges 0.8 s to let go; BRIGA's give
// 0.55 s and 0.5 s. The strikes are held longer against the harder opponents.
FightTiming fightTiming(int opponent) {
    switch (opponent) {
    case 0:
        return {16, 17, 4, 15, 15, 5, 14, 8, 0};
    case 1:
        return {12, 13, 6, 11, 11, 6, 12, 8, 0};
    default:
        return {10, 11, 8, 9, 9, 7, 11, 8, 0};
    }
}

} // namespace gen
