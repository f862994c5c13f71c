// fight_scene.h — the three fight files: arena, panel pictures and the fourteen moves.
#pragma once

#include <cstdint>
#include <vector>

namespace gen {

// opponent 0 (drn), 1 (rck) or 2 (brg).
std::vector<uint8_t> buildFightScene(int opponent);

} // namespace gen
