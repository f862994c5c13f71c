// arenas.h — the three painted fight backgrounds (320 x 133, the ground line at row 124):
// dunes at noon, a red-rock canyon, and a rope bridge at dusk.
#pragma once

#include "canvas.h"
#include "common/scene_contract.h"

namespace gen {

constexpr int GroundY = 124;
constexpr int ViewW = contract::WorkWidth, ViewH = contract::WorkHeight;

Canvas dunesArena();
Canvas canyonArena();
Canvas bridgeArena();
// The colour of fighters' shadows on each arena's ground.
uint8_t arenaShadow(int arena);

} // namespace gen
