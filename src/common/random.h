// random.h — the game's one random generator, shared in one sequence by the move rules, the
// energy cells and the sound effects. Its 32-bit state starts at 1 and is never reseeded.
#pragma once

#include <cstdint>

// state = state * 22,695,477 + 1 (mod 2^32); the draw is (state >> 16) & 7FFFh, 0 to 32,767.
uint16_t nextRandom();
uint32_t randomState();
void setRandomState(uint32_t state); // for tests and the trace; the game never reseeds
// Draws taken since the start (or the last setRandomState).
uint64_t randomDraws();
