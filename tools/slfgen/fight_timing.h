// fight_timing.h — the frame counts that set how each opponent feels. The generator draws the
// fights to them, and the sparring bot reads them to know which picture shows what (where the
// hero's guard comes down), so both stay in step.
#pragma once

namespace gen {

// At 18.2 frames a second. The rules are the same against everyone; these counts decide how
// long an attack gives the player to raise the guard, how long an exchange gives him to let go,
// and how long the rest of the loop takes.
struct FightTiming {
    int attack4, attack5; // the opponent's punch and kick, tell included
    int strike;           // the player's punch (0) and kick (1)
    int exchange2;        // the punch exchange, up to the opponent's last blow
    int exchange3;        // the kick exchange
    int swing;            // 10 and 11
    int special;          // 8
    int guard;            // 12: the blow stopped, the opponent steps back, the guard comes down
    int guardDrop;        // the last frames of 12 in which the hero lowers his guard; 0: he keeps
                          // it up to the end and lowers it on the first idle picture
    int idle = 8;         // 9, both on guard: the opponent may attack in every frame of it but
                          // its first, so a shorter loop makes a more patient opponent
};

// opponent 0 (drn), 1 (rck) or 2 (brg).
FightTiming fightTiming(int opponent);

} // namespace gen
