// sound_effects.h — the thirteen PC-speaker sound effects.
#pragma once

#include <cstdint>

// Plays effect number (1 to 13) to its end; other numbers, or effectsOff non-zero, return at once
// without drawing a random number. effectsOff is the game's soundEffectsOff flag.
void playSoundEffect(int16_t effectsOff, uint8_t number);
