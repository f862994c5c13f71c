// content_curve_test.cpp — the fights' frame counts make the curve a player meets: sparbot's
// model of a player who has learned the fight (tap Space on the wind-up, a Shift as the guard
// comes down, let go when the exchange starts) fights the generated files at human reaction
// times. DARO is beaten even by a slow player in about three minutes, ROKKA hits a casual player
// several times a fight but is beaten, and BRIGA, the hardest, is beaten by a casual player
// only some of the time and by a quick one always.
#include <gtest/gtest.h>

#include <string>

#include "spar_table.h"

namespace {

const std::string Data = SHIFTFIGHT_BUILD_DIR "/data";
constexpr int Fights = 8; // a fight takes a fraction of a second; eight show the shape
constexpr uint64_t Seed = 1;
enum { Quick, Casual, Slow }; // 250-400, 350-500 and 450-600 ms
enum { Daro, Rokka, Briga };

TEST(ContentCurve, EachOpponentAsksForWhatHisPlaceInTheMenuPromises) {
    spar::SparCell daroSlow = spar::sparCell(Data, Daro, Slow, Fights, Seed);
    spar::SparCell rokkaCasual = spar::sparCell(Data, Rokka, Casual, Fights, Seed);
    spar::SparCell brigaQuick = spar::sparCell(Data, Briga, Quick, Fights, Seed);
    spar::SparCell brigaCasual = spar::sparCell(Data, Briga, Casual, Fights, Seed);
    for (const spar::SparCell* c : {&daroSlow, &rokkaCasual, &brigaQuick, &brigaCasual})
        ASSERT_TRUE(c->loaded) << "the fight files are not in " << Data;

    // DARO: a slow learner wins every fight, in about three minutes.
    EXPECT_EQ(daroSlow.wins, Fights);
    EXPECT_LE(daroSlow.medianWinSeconds, 4 * 60);
    EXPECT_LE(daroSlow.meanHitsTaken, 2);

    // ROKKA punishes slowness: a casual player is hit several times a fight, and still wins.
    EXPECT_GE(rokkaCasual.wins, Fights - 1);
    EXPECT_GE(rokkaCasual.meanHitsTaken, 2);
    EXPECT_GT(rokkaCasual.meanHitsTaken, daroSlow.meanHitsTaken);

    // BRIGA, the hardest: always beaten by a quick player, by a casual one some of the time.
    EXPECT_EQ(brigaQuick.wins, Fights);
    EXPECT_GE(brigaCasual.wins, 1);
    EXPECT_LT(brigaCasual.wins, rokkaCasual.wins);
    EXPECT_LE(brigaCasual.wins, Fights - 2);
}

// Two runs of the table with different seeds are two samples, not one sample twice.
TEST(ContentCurve, EveryTableSeedFightsItsOwnFights) {
    constexpr int CellFights = 20;
    for (uint64_t seed : {1u, 2u, 3u}) {
        for (int fight = 0; fight < CellFights; ++fight) {
            uint64_t mine = spar::fightSeed(seed, Briga, Casual, fight);
            for (int other = 0; other < CellFights; ++other) {
                EXPECT_NE(mine, spar::fightSeed(seed + 1, Briga, Casual, other))
                    << "seed " << seed << " fight " << fight << " and seed " << seed + 1
                    << " fight " << other;
            }
        }
    }
}

} // namespace
