// random.cpp — the linear congruential generator behind every random choice of the game.
#include "common/random.h"

namespace {
uint32_t state = 1;
uint64_t draws = 0;
} // namespace

uint16_t nextRandom() {
    state = state * 22695477u + 1u;
    ++draws;
    return uint16_t((state >> 16) & 0x7FFF);
}

uint32_t randomState() {
    return state;
}

void setRandomState(uint32_t s) {
    state = s;
    draws = 0;
}

uint64_t randomDraws() {
    return draws;
}
