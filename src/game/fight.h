// fight.h — one fight against the chosen opponent, and what follows it: the defeat and its
// play-again question, or the results of a victory. Fights follow one another in a loop, so a
// long evening of "y" answers never deepens the stack.
#pragma once

#include <cstdint>

// Sets up and runs fights against gameState.menuChoice, whose scene is loaded, until the player
// answers a play-again question with anything but "y" (then the program ends).
[[noreturn]] void startFight();

// One fight: the set-up and the frame loop to its end, handlers unhooked and keys drained.
// Returns true for a victory.
bool runFight();
