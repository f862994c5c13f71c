// game_energy_test.cpp — knocking cells out of the energy bars: always a present cell, the count
// kept equal to the cells present, and the gap painted where the cell is.
#include <gtest/gtest.h>

#include "common/random.h"
#include "game/energy.h"
#include "game/game_state.h"
#include "platform/platform.h"
#include "support/game_scenes.h"
#include "support/machine_reset.h"

namespace {

// Exercises the energy bars through the global game state, the random generator and the screen
// buffer, which the tests share. SetUp loads the fight scene and fills both sides, so each test
// starts from full bars and then narrows the cells to the situation it needs. Tests that go
// through several seeds or positions call SetUp again inside their loops to return to that start.
class Energy : public FreshMachine {
  protected:
    void SetUp() override {
        FreshMachine::SetUp();
        resetGameState();
        loadIntoGame(fixtureScene(FixtureKind::Fight)); // image 11: 8 x 6 of colour 21
        fill(gameState.playerCells, gameState.playerEnergy, 1);
        fill(gameState.opponentCells, gameState.opponentEnergy, 1);
    }
    // Sets cells and counter together, since knockOutCell is tested on states where the two agree.
    // Pass 0 or 1 only: present() adds up the cell values, so a 2 would count double.
    static void fill(uint8_t* cells, int16_t& energy, uint8_t v) {
        for (int i = 0; i < EnergyCells; ++i)
            cells[i] = v;
        energy = v ? EnergyCells : 0;
    }
    static int present(const uint8_t* cells) {
        int n = 0;
        for (int i = 0; i < EnergyCells; ++i)
            n += cells[i];
        return n;
    }
    // One byte per pixel, 320 to a row: (8, 170) is byte 170 * 320 + 8 = 54408.
    uint8_t pixel(int x, int y) { return platform::screen()[y * 320 + x]; }
};

TEST_F(Energy, EveryKnockTakesAPresentCellUntilNoneAreLeft) {
    for (uint32_t seed : {1u, 7u, 12345u, 0xDEADBEEFu}) {
        SetUp();
        setRandomState(seed);
        for (int hit = 0; hit < EnergyCells; ++hit) {
            // knockOutCell clears the cell it picks, so only a copy taken beforehand can show that
            // the cell was present.
            uint8_t before[EnergyCells];
            std::copy(gameState.opponentCells, gameState.opponentCells + EnergyCells, before);
            int cell = knockOutCell(EnergySide::Opponent);
            ASSERT_GE(cell, 0);
            EXPECT_EQ(before[cell], 1) << "seed " << seed << " hit " << hit;
            EXPECT_EQ(gameState.opponentCells[cell], 0);
            EXPECT_EQ(gameState.opponentEnergy, present(gameState.opponentCells));
        }
        EXPECT_EQ(gameState.opponentEnergy, 0);
        EXPECT_EQ(present(gameState.opponentCells), 0);
        EXPECT_EQ(gameState.playerEnergy, EnergyCells); // the other side is untouched
    }
}

TEST_F(Energy, ASideWithNoCellsDrawsNothingAndChangesNothing) {
    fill(gameState.playerCells, gameState.playerEnergy, 0);
    uint8_t screenBefore[platform::ScreenBytes];
    std::copy(platform::screen(), platform::screen() + platform::ScreenBytes, screenBefore);
    // The draw count must stay put as well: a draw spent on an empty side would shift every random
    // choice after it.
    uint64_t draws = randomDraws();
    EXPECT_EQ(knockOutCell(EnergySide::Player), -1);
    EXPECT_EQ(randomDraws(), draws);
    EXPECT_EQ(gameState.playerEnergy, 0);
    EXPECT_TRUE(std::equal(screenBefore, screenBefore + platform::ScreenBytes, platform::screen()));
}

TEST_F(Energy, TheLastCellIsAlwaysTheOneThatGoes) {
    // The two ends of the bar, and the two cells on either side of the break between its rows of
    // 16.
    for (int last : {0, 15, 16, 31}) {
        for (uint32_t seed = 1; seed < 40; ++seed) {
            for (int i = 0; i < EnergyCells; ++i)
                gameState.playerCells[i] = i == last;
            gameState.playerEnergy = 1;
            setRandomState(seed);
            EXPECT_EQ(knockOutCell(EnergySide::Player), last);
        }
    }
}

// x and y are the gap's top left pixel. Opponent cell 17 is column 17 % 16 = 1 of row 17 / 16 = 1,
// so 178 + 8 = 186 and 170 + 10 = 180.
struct GapCase {
    EnergySide side;
    int cell;
    int x, y;
};

TEST_F(Energy, GapIsPaintedOverTheCell) {
    // Image 11 is 8 wide and 6 high: cells are 8 apart across and 10 apart down.
    const GapCase cases[] = {
        {EnergySide::Opponent, 17, 186, 180},
        {EnergySide::Opponent, 0, 178, 170},
        {EnergySide::Player, 3, 32, 170},
        {EnergySide::Player, 31, 128, 180},
    };
    for (const GapCase& c : cases) {
        SetUp();
        uint8_t* cells =
            c.side == EnergySide::Player ? gameState.playerCells : gameState.opponentCells;
        int16_t& energy =
            c.side == EnergySide::Player ? gameState.playerEnergy : gameState.opponentEnergy;
        // With a single cell present the random choice has one possible result, so the gap's place
        // is known.
        for (int i = 0; i < EnergyCells; ++i)
            cells[i] = i == c.cell;
        energy = 1;
        EXPECT_EQ(knockOutCell(c.side), c.cell);
        EXPECT_EQ(pixel(c.x, c.y), 21) << c.cell;
        // The gap's far corner; the three checks after it look one pixel outside its left, right
        // and lower edges.
        EXPECT_EQ(pixel(c.x + 7, c.y + 5), 21) << c.cell;
        EXPECT_EQ(pixel(c.x - 1, c.y), 0) << c.cell;
        EXPECT_EQ(pixel(c.x + 8, c.y), 0) << c.cell;
        EXPECT_EQ(pixel(c.x, c.y + 6), 0) << c.cell;
    }
}

TEST_F(Energy, PanelDrawsBothBars) {
    drawEnergyPanel();
    EXPECT_EQ(pixel(178, 170), 19); // image 9, the opponent's
    EXPECT_EQ(pixel(8, 170), 20);   // image 10, the player's
    EXPECT_EQ(pixel(7, 170), 0);
}

} // namespace
