// fight_timing.cpp — each opponent's frame counts, measured with sparbot (a model of a player
// who has learned the fight, at three reaction speeds; `sparbot --opponent N --timing ...` tries
// other counts). The guard ends with the hero's fists flashing gold: a Shift pressed in answer
// lands as the guard is over for a quick player, later for a slower one.
//
// What the rules allow: a window that catches a quick player (250-400 ms) now and then is
// shorter than 400 ms, so it catches a slow one (450-600 ms) every time it comes. The rarest
// such window is the exchange after a swing on one side (it follows a quarter of the Shifts
// pressed from idle), so every threat to a quick player costs a slow one about one hit for
// every two blows he lands, and more when the opponent attacks before his strike.
//
// - DARO forgives slowness: every window is 0.6 s or more, so nobody is hit; the flash lasts
//   six frames and the idle loop is short, so a slow player's strike mostly comes before the
//   next attack and he wins in well under four minutes. A quick player's strike then sometimes
//   falls inside the guard and becomes a swing: he wins in about two minutes.
// - ROKKA's punch exchange leaves 0.38 s to let go after a swing: a quick player is caught two
//   or three times a fight; a slow player on every left swing, but a hit from ROKKA costs one
//   cell, so the slow player still beats him half of the time or more.
// - BRIGA's punch exchange leaves 0.33 s: a quick player is hit several times a fight and wins;
//   her hits cost two cells, so a slow player, hit about once for every two blows he lands,
//   seldom beats her.
// Strikes lunge in two or three frames and swings in three.
#include "fight_timing.h"

namespace gen {

FightTiming fightTiming(int opponent) {
    switch (opponent) {
    case 0:
        return {13, 12, 2, 13, 13, 3, 12, 8, 6, 2};
    case 1:
        return {13, 12, 3, 8, 13, 3, 12, 8, 6, 5};
    default:
        return {13, 12, 2, 7, 13, 3, 11, 7, 5, 2};
    }
}

} // namespace gen
