// energy.h — the two energy bars of 32 cells and knocking cells out of them.
#pragma once

#include <cstdint>

enum class EnergySide { Player, Opponent };

// Both full bars, straight onto the screen: the opponent's at (178, 170), the player's at (8, 170).
void drawEnergyPanel();
// Knocks a random present cell out of the side's bar and paints its gap at once. Returns the
// cell, or -1 when the side had none left (then nothing changes and no number is drawn).
int knockOutCell(EnergySide side);
