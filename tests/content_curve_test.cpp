// content_curve_test.cpp — the fights' frame counts make the curve a player meets: sparbot's
// model of a player who has learned the fight (tap Space on the wind-up, a Shift as his fists
// flash gold, let go when the exchange starts) fights the generated files at human reaction
// times. DARO is beaten by everyone, a slow player within four minutes, and never lands a blow;
// ROKKA catches a quick player a few times a fight and is still beaten by a slow one most of
// the time; BRIGA catches a quick player more often, and every hit of hers costs two cells, so
// a slow player seldom beats her.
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
    spar::SparCell cell[3][3];
    for (int o = 0; o < 3; ++o) {
        for (int b = 0; b < 3; ++b) {
            cell[o][b] = spar::sparCell(Data, o, b, Fights, Seed);
            ASSERT_TRUE(cell[o][b].loaded) << "the fight files are not in " << Data;
        }
    }
    const spar::SparCell& daroSlow = cell[Daro][Slow];
    const spar::SparCell &rokkaQuick = cell[Rokka][Quick], &rokkaSlow = cell[Rokka][Slow];
    const spar::SparCell& brigaQuick = cell[Briga][Quick];

    // DARO: everyone wins and nobody is hit; a slow player within four minutes.
    for (int b = 0; b < 3; ++b) {
        EXPECT_EQ(cell[Daro][b].wins, Fights) << "band " << b;
        EXPECT_EQ(cell[Daro][b].meanHitsTaken, 0) << "band " << b;
    }
    EXPECT_LE(daroSlow.longestWinSeconds, 4 * 60);

    // ROKKA threatens a quick player, who still wins, and a slow one beats him at least two
    // times in five, but not always.
    EXPECT_EQ(rokkaQuick.wins, Fights);
    EXPECT_GE(rokkaQuick.meanHitsTaken, 2);
    EXPECT_GE(rokkaSlow.wins * 5, Fights * 2);
    EXPECT_LT(rokkaSlow.wins, Fights);

    // BRIGA, the hardest: she hits a quick player more often and is still beaten by him.
    EXPECT_EQ(brigaQuick.wins, Fights);
    EXPECT_GE(brigaQuick.meanHitsTaken, 4);

    // A quick player wins each fight in about two minutes.
    for (int o = 0; o < 3; ++o)
        EXPECT_LE(cell[o][Quick].medianWinSeconds, 2 * 60 + 15) << "opponent " << o;

    // The hits climb from DARO to BRIGA for a quick and a casual player. A slow one is hit
    // more often by ROKKA (BRIGA's second cell ends her fights at 16 hits), so there it is
    // the cells lost that climb, as they do at every speed.
    for (int b : {Quick, Casual}) {
        EXPECT_LT(cell[Daro][b].meanHitsTaken, cell[Rokka][b].meanHitsTaken) << "band " << b;
        EXPECT_LT(cell[Rokka][b].meanHitsTaken, cell[Briga][b].meanHitsTaken) << "band " << b;
    }
    for (int b = 0; b < 3; ++b) {
        EXPECT_LT(cell[Daro][b].meanCellsLost, cell[Rokka][b].meanCellsLost) << "band " << b;
        EXPECT_LT(cell[Rokka][b].meanCellsLost, cell[Briga][b].meanCellsLost) << "band " << b;
    }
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
