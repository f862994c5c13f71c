// fight_timing.cpp — each opponent's frame counts, measured with sparbot (a model of a player
// who has learned the fight, at three reaction speeds):
//
// - DARO forgives slowness: every window is 0.6 s, so even a player who takes 450-600 ms to
//   react is never hit, and he is patient (a short idle loop gives him fewer chances to attack).
// - ROKKA's windows are 0.5 s: a casual 350-500 ms player is hit a few times a fight but wins;
//   a slow one is hit every time.
// - BRIGA's punch and exchanges leave 0.44 s: a quick player (250-400 ms) always beats her, a
//   casual one about half the time.
//
// The hero lowers his guard a few frames before it ends: a player who reacts to that with a Shift
// lands his strike as the guard is over, neither inside it (a swing) nor so late that the
// opponent attacks first. Against DARO the guard comes down 7 frames early, for the slow player;
// against ROKKA 6 and BRIGA 5, so that a quick player is not thrown into a swing.
#include "fight_timing.h"

namespace gen {

FightTiming fightTiming(int opponent) {
    switch (opponent) {
    case 0:
        return {12, 12, 3, 12, 12, 4, 12, 9, 7, 3};
    case 1:
        return {10, 10, 4, 10, 10, 5, 12, 9, 6, 8};
    default:
        return {10, 10, 5, 9, 9, 6, 11, 10, 5, 8};
    }
}

} // namespace gen
