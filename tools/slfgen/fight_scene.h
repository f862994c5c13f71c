// fight_scene.h — the three fight files: arena, panel pictures and the fourteen moves.
#pragma once

#include <cstdint>
#include <vector>

namespace gen {

// Frame counts that set how an opponent feels: how long its attacks give the player to
// answer, how long a strike must be held to land, how long an exchange lasts.
struct FightTiming {
    int attack4, attack5; // the opponent's punch and kick, tell included
    int strike;           // the player's punch (0) and kick (1)
    int exchange;         // 2 and 3, up to the opponent's last blow
    int swing;            // 10 and 11
    int special;          // 8
};

FightTiming fightTiming(int opponent);
// opponent 0 (drn), 1 (rck) or 2 (brg).
std::vector<uint8_t> buildFightScene(int opponent);

} // namespace gen
