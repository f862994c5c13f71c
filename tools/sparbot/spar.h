// spar.h — one fight of the model person against an opponent, on the headless game: the real
// fight loop, its rules, pictures, sound effects and screen effects, on the virtual clock.
#pragma once

#include <cstdint>
#include <string>

#include "person.h"

namespace spar {

struct SparSetup {
    std::string dataDir; // where drn.slf, rck.slf and brg.slf are
    int opponent = 0;    // 0 DARO, 1 ROKKA, 2 BRIGA
    ReactionBand band{350, 500};
    uint64_t seed = 1;      // the person's reactions and the game's random generator at the start
    int limitSeconds = 900; // a fight still going then counts as lost
    int guardDrop = -1;     // -1: as the generator draws it; else the frames of the guard that
                            // show it coming down, to try other pictures
};

struct SparResult {
    bool loaded = false; // the fight file could be read
    bool won = false;
    bool timedOut = false;
    double seconds = 0; // the fight's length on the virtual clock
    int hitsTaken = 0;  // blows that reached the player
    int hitsLanded = 0; // blows that reached the opponent
    int cellsLost = 0;  // of the player's 32
};

SparResult sparFight(const SparSetup& setup);

// The three bands of the table: quick, casual and slow.
extern const ReactionBand reactionBands[3];

} // namespace spar
