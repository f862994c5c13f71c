// spar_table.cpp — the table's cells and lines.
#include "spar_table.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace spar {

// Turns single fights into one printed row of the table. sparCell plays its fights one after
// another through sparFight, each seeded by fightSeed from the table's seed and the fight's place
// in it, and folds the results into a SparCell. tableLine then sets that cell out under the
// columns tableHeader names.
uint64_t fightSeed(uint64_t seed, int opponent, int band, int fight) {
    // The table's seed is stirred before the fight's number goes in: xor alone would give seeds
    // that differ only in their low bits (1 and 2, say) the same fights in another order.
    Dice stir{seed};
    // The opponent sits from bit 40, the band from bit 32 and the fight number below: opponent 1,
    // band 2, fight 3 gives 0x10200000003, so no two places share a value.
    Dice mix{stir.next() ^ (uint64_t(opponent) << 40) ^ (uint64_t(band) << 32) ^ uint64_t(fight)};
    return mix.next();
}

SparCell sparCell(const std::string& dataDir, int opponent, int band, int fights, uint64_t seed,
                  int guardDrop) {
    SparCell cell;
    std::vector<double> winTimes;
    double seconds = 0, hits = 0, cells = 0, landed = 0;
    for (int i = 0; i < fights; ++i) {
        SparSetup setup;
        setup.dataDir = dataDir;
        setup.opponent = opponent;
        setup.band = reactionBands[band];
        setup.guardDrop = guardDrop;
        // guardDrop stays out of the seed, so trying another value meets the same fight seeds.
        setup.seed = fightSeed(seed, opponent, band, i);
        SparResult r = sparFight(setup);
        cell.loaded &= r.loaded;
        ++cell.fights;
        cell.wins += r.won;
        cell.timeouts += r.timedOut;
        seconds += r.seconds;
        hits += r.hitsTaken;
        cells += r.cellsLost;
        landed += r.hitsLanded;
        cell.mostHitsTaken = std::max(cell.mostHitsTaken, r.hitsTaken);
        if (r.won)
            winTimes.push_back(r.seconds);
    }
    if (cell.fights) {
        cell.meanSeconds = seconds / cell.fights;
        cell.meanHitsTaken = hits / cell.fights;
        cell.meanCellsLost = cells / cell.fights;
        cell.meanHitsLanded = landed / cell.fights;
    }
    if (!winTimes.empty()) {
        std::sort(winTimes.begin(), winTimes.end());
        // With an even count this is the upper of the two middle times: four wins take index 2,
        // the third shortest.
        cell.medianWinSeconds = winTimes[winTimes.size() / 2];
        cell.longestWinSeconds = winTimes.back();
    }
    return cell;
}

namespace {

const char* const names[3] = {"DARO", "ROKKA", "BRIGA"};

std::string clock(double seconds) {
    char text[16];
    // Rounds to whole seconds before the split, so 59.6 becomes 1:00 and never 0:60.
    int s = int(seconds + 0.5);
    std::snprintf(text, sizeof text, "%d:%02d", s / 60, s % 60);
    return text;
}

} // namespace

// The widths go with the format in tableLine: "won in (median, longest)" fills 24 places, as %-24s
// does.
std::string tableHeader() {
    return "opponent  reaction     wins    won in (median, longest)  fight time  hits taken "
           "(mean, most)  cells lost  landed";
}

std::string tableLine(int opponent, int band, const SparCell& c) {
    char line[200];
    char wins[16], bandText[16];
    std::snprintf(wins, sizeof wins, "%d/%d", c.wins, c.fights);
    std::snprintf(bandText, sizeof bandText, "%d-%d ms", reactionBands[band].loMs,
                  reactionBands[band].hiMs);
    std::string won = c.wins ? clock(c.medianWinSeconds) + ", " + clock(c.longestWinSeconds) : "-";
    std::snprintf(line, sizeof line,
                  "%-8s  %-11s  %-6s  %-24s  %-10s  %5.1f, %-14d  %5.1f       %5.1f",
                  names[opponent % 3], bandText, wins, won.c_str(), clock(c.meanSeconds).c_str(),
                  c.meanHitsTaken, c.mostHitsTaken, c.meanCellsLost, c.meanHitsLanded);
    return line;
}

} // namespace spar
