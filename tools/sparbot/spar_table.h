// spar_table.h — many fights of the model person against one opponent at one reaction band,
// summed up: how often he wins, how long a fight takes and how often he is hit.
#pragma once

#include <cstdint>
#include <string>

#include "spar.h"

namespace spar {

struct SparCell {
    int fights = 0, wins = 0, timeouts = 0;
    double meanSeconds = 0;      // over every fight, won or lost
    double medianWinSeconds = 0; // over the won fights; 0 when none was won
    double longestWinSeconds = 0;
    double meanHitsTaken = 0;
    int mostHitsTaken = 0;
    double meanCellsLost = 0;
    double meanHitsLanded = 0; // blows that reached the opponent: 32 in a won fight
    bool loaded = true;        // every fight found its file
};

// The seed of fight number `fight` of a cell: every table seed gives its own fights.
uint64_t fightSeed(uint64_t seed, int opponent, int band, int fight);

// Fights numbered 0 to fights - 1, each with its own seed drawn from `seed`, the opponent and
// the band, so any cell of the table can be made again alone.
SparCell sparCell(const std::string& dataDir, int opponent, int band, int fights, uint64_t seed,
                  int guardDrop = -1);

// One line of the table, and its header.
std::string tableHeader();
std::string tableLine(int opponent, int band, const SparCell& cell);

} // namespace spar
