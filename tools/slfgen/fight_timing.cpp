// fight_timing.cpp — each opponent's frame counts, measured with sparbot (a model of a player
// who has learned the fight, at three reaction speeds). The guard ends with the hero's fists
// flashing gold for its last five frames: a Shift pressed in answer to the flash lands just as
// the guard is over for a quick player, later for a slower one.
//
// - DARO forgives slowness: every window is 0.66 s and the exchanges are long, so a slow player
//   (450-600 ms) is never hit; a short idle loop makes him patient, so a late strike still
//   comes before his next attack.
// - ROKKA's kick exchange (3) leaves 0.33 s to let go after a swing, where no hit on him slows
//   the start: a quick player (250-400 ms) is caught now and then, a slow one often, but a hit
//   from ROKKA costs one cell, so the slow player still beats him about half the time.
// - BRIGA's kick exchange is as short, and her hits cost two cells: a quick player is hit
//   several times a fight and wins; a slow one does not.
// Every strike lunges in three frames and every swing in five, so a won fight takes about two
// minutes of the player.
#include "fight_timing.h"

namespace gen {

FightTiming fightTiming(int opponent) {
    switch (opponent) {
    case 0:
        return {12, 12, 3, 13, 13, 5, 12, 8, 5, 3};
    case 1:
        return {12, 12, 3, 13, 7, 5, 12, 9, 5, 2};
    default:
        return {12, 11, 3, 13, 7, 5, 11, 8, 5, 3};
    }
}

} // namespace gen
