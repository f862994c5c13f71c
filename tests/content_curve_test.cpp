// content_curve_test.cpp — the fights' frame counts make the curve a player meets: sparbot's
// model of a player who has learned the fight (tap Space on the wind-up, a Shift as his fists
// flash gold, let go when the exchange starts) fights the generated files at human reaction
// times. DARO is beaten by everyone and never lands a blow; ROKKA catches a quick player a few
// times a fight and is still beaten by a slow one some of the time; BRIGA catches a quick player
// more often, and every hit of hers costs two cells.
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
    const spar::SparCell &daroQuick = cell[Daro][Quick], &daroSlow = cell[Daro][Slow];
    const spar::SparCell &rokkaQuick = cell[Rokka][Quick], &rokkaSlow = cell[Rokka][Slow];
    const spar::SparCell &brigaQuick = cell[Briga][Quick], &brigaSlow = cell[Briga][Slow];

    // DARO: everyone wins; a quick player in about two minutes.
    for (int b = 0; b < 3; ++b)
        EXPECT_EQ(cell[Daro][b].wins, Fights) << "band " << b;
    EXPECT_LE(daroQuick.medianWinSeconds, 2 * 60);
    EXPECT_EQ(daroSlow.meanHitsTaken, 0);

    // ROKKA threatens a quick player, who still wins, and a slow one still beats him sometimes.
    EXPECT_EQ(rokkaQuick.wins, Fights);
    EXPECT_GE(rokkaQuick.meanHitsTaken, 2);
    EXPECT_GE(rokkaSlow.wins, Fights / 4);
    EXPECT_LT(rokkaSlow.wins, Fights);

    // BRIGA, the hardest: she hits a quick player more often than ROKKA and is still beaten by
    // him; a slow player does not beat her.
    EXPECT_GE(brigaQuick.wins, Fights - 1);
    EXPECT_GE(brigaQuick.meanHitsTaken, 4);
    EXPECT_EQ(brigaSlow.wins, 0);

    // The cost climbs from DARO to BRIGA at every speed.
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
