// fight_scene.h — the three fight files: arena, panel pictures and the fourteen moves.
#pragma once

#include <cstdint>
#include <vector>

#include "fight_timing.h"

namespace gen {

// opponent 0 (drn), 1 (rck) or 2 (brg), with its own frame counts.
std::vector<uint8_t> buildFightScene(int opponent);
// The same fight drawn to other frame counts, to try them (sparbot --timing).
std::vector<uint8_t> buildFightScene(int opponent, const FightTiming& t);

} // namespace gen
