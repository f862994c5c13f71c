// game_move_rules_test.cpp — the move rules on the situations a fight meets: which row fits,
// what it starts, who is hit, and how many random numbers the search draws.
#include <gtest/gtest.h>

#include "common/random.h"
#include "game/game_state.h"
#include "game/move_rules.h"
#include "support/game_scenes.h"
#include "support/machine_reset.h"

namespace {

// Puts the game into a chosen situation and follows it through the two halves of a move: the
// search for a row, and the carrying out of its outcome. buildRuleInput reads the current sequence
// and the held keys from gameState, so current() and hold() have to run before it. matchMoveRules
// then returns the row and leaves the outcome in the same RuleInput, which applyOutcome turns into
// lost cells and a started sequence. The applyOutcome tests fill a RuleInput by hand instead, so
// they do not depend on the table.
class MoveRules : public FreshMachine {
  protected:
    void SetUp() override {
        FreshMachine::SetUp();
        resetGameState();
        FixtureOptions o;
        o.framesPerSequence = 6;
        loadIntoGame(fixtureScene(FixtureKind::Fight, o));
        for (int i = 0; i < EnergyCells; ++i)
            gameState.playerCells[i] = gameState.opponentCells[i] = 1;
        gameState.playerEnergy = gameState.opponentEnergy = EnergyCells;
    }
    // Makes n the current move: running at frame `frame`, or ended when frame is -1.
    void current(int16_t n, int16_t frame) {
        stopAllSequences(gameState.player, gameState.scene);
        startSequence(gameState.player, gameState.scene, n, 0, 0, 0);
        gameState.scene.currentFrame[n] = frame;
        // Only the count is cleared. The entry stays in activeList[0], and that is where
        // buildRuleInput finds the sequence that has just ended.
        if (frame == -1)
            gameState.player.activeCount = 0;
    }
    // Bit 0 is the right shift, bit 1 the left shift and bit 2 space, so 5 means space with the
    // right shift and 3 means both shifts.
    void hold(int keys) {
        gameState.keys.flags[KeyRightShift] = keys & 1;
        gameState.keys.flags[KeyLeftShift] = (keys >> 1) & 1;
        gameState.keys.flags[KeySpace] = (keys >> 2) & 1;
    }
};

// A generator state whose next draws, taken modulo 100, meet the test.
template <typename Test> uint32_t stateWhere(Test test) {
    // The search has no upper limit, so a test that no pair of draws can meet would never return.
    // It starts at 1 because 0 in a RuleCase means any state. The generator is left two draws
    // further on, so callers must set the returned state again.
    for (uint32_t s = 1;; ++s) {
        setRandomState(s);
        int a = nextRandom() % 100, b = nextRandom() % 100;
        if (test(a, b))
            return s;
    }
}

// A row of -1 means none fits; -1 in nextSequence or action means the outcome has none. The two
// differ: a guard that is held matches row 0 yet starts nothing.
struct RuleCase {
    const char* what;
    int keys;
    int16_t sequence, frame; // frame -1: the sequence has ended
    uint32_t randomState;    // 0: any
    int row;
    int nextSequence, action;
    uint64_t draws;
};

TEST_F(MoveRules, FirstFittingRowGivesTheOutcome) {
    uint32_t low = stateWhere([](int a, int) { return a < 10; });
    uint32_t high = stateWhere([](int a, int b) { return a >= 50 && b >= 50; });
    // Makes the first attack chance fail and the second succeed: the idle case passes over row 8,
    // takes row 9 and has drawn twice. A low first draw stops at row 8 after one.
    uint32_t highThenLow = stateWhere([](int a, int b) { return a >= 20 && b < 15; });
    const RuleCase cases[] = {
        {"guard held at the first frame", 4, 12, 0, 0, 0, -1, -1, 0},
        {"left shift from guard", 2, 12, 0, 0, 1, 11, -1, 0},
        {"right shift from guard", 1, 12, 0, 0, 2, 10, -1, 0},
        {"nothing held in guard", 0, 12, 0, 0, -1, -1, -1, 0},
        {"space and right shift while idle", 5, 9, 2, 0, -1, -1, -1, 0},
        {"right shift early in attack 5", 1, 5, 0, 0, 13, 7, -1, 0},
        {"right shift at frame 2 of attack 5", 1, 5, 2, 0, 13, 7, -1, 0},
        {"right shift too late in attack 5", 1, 5, 3, 0, -1, -1, -1, 0},
        {"left shift at frame 2 of attack 4", 2, 4, 2, 0, 23, 6, -1, 0},
        {"attack 4 ends with left shift held", 2, 4, -1, 0, 37, 9, 3, 0},
        {"strike 1 ends with right shift held", 1, 1, -1, 0, 18, 3, 2, 0},
        {"strike 0 ends with left shift held", 2, 0, -1, 0, 28, 2, 2, 0},
        {"exchange 2 let go", 0, 2, 3, 0, 30, 9, -1, 0},
        {"exchange 2 ends with left shift held", 2, 2, -1, 0, 29, 2, 3, 0},
        {"both shifts keep the special", 3, 8, 1, 0, 31, -1, -1, 0},
        {"both shifts from idle", 3, 9, 1, 0, 33, 8, -1, 0},
        {"guard ends with space held, low draw", 4, 12, -1, low, 5, 4, -1, 1},
        {"guard ends with space held, high draw", 4, 12, -1, high, 6, 5, -1, 1},
        {"idle, the opponent attacks", 0, 9, 1, low, 8, 4, -1, 1},
        {"idle, second chance", 0, 9, 1, highThenLow, 9, 5, -1, 2},
        {"idle, no attack", 0, 9, 1, high, -1, -1, -1, 2},
        {"idle ends and starts again", 0, 9, -1, 0, 10, 9, -1, 0},
        {"a counter ends", 0, 6, -1, 0, 42, 9, -1, 0},
        {"space with a shift after a strike", 6, 0, -1, 0, 42, 9, -1, 0},
    };
    for (const RuleCase& c : cases) {
        current(c.sequence, c.frame);
        hold(c.keys);
        // Setting the state also restarts the draw count, so c.draws covers this case's search
        // alone.
        setRandomState(c.randomState ? c.randomState : 1);
        // Left uninitialised: the two calls below must between them set every field checked here,
        // including the -1 values when no row fits.
        RuleInput input;
        buildRuleInput(input);
        EXPECT_EQ(input.keys, c.keys) << c.what;
        EXPECT_EQ(input.running, c.frame == -1 ? -1 : c.sequence) << c.what;
        EXPECT_EQ(input.finished, c.frame == -1 ? c.sequence : -1) << c.what;
        int row = matchMoveRules(input);
        EXPECT_EQ(row, c.row) << c.what;
        EXPECT_EQ(input.nextSequence, c.nextSequence) << c.what;
        EXPECT_EQ(input.action, c.action) << c.what;
        EXPECT_EQ(randomDraws(), c.draws) << c.what;
    }
}

TEST_F(MoveRules, TableShape) {
    // Whatever has ended, some row starts a sequence (row 42 at the latest).
    for (int16_t s = 0; s < 14; ++s) {
        // The eight values cover every combination of the three keys.
        for (int keys = 0; keys < 8; ++keys) {
            current(s, -1);
            hold(keys);
            RuleInput input;
            buildRuleInput(input);
            matchMoveRules(input);
            EXPECT_NE(input.nextSequence, -1) << "sequence " << s << " keys " << keys;
        }
    }
    EXPECT_EQ(moveRules[42].nextSequence, 9);
    // Keys of -1 accept any combination: the cases above reach this row with nothing held and with
    // space and a shift.
    EXPECT_EQ(moveRules[42].keys, -1);
}

struct HitCase {
    int16_t opponent;
    int8_t action;
    int16_t playerLoses, opponentLoses;
};

// The opponent's number comes from menuChoice. A hit on the player costs two cells against
// opponents 0 and 2 but one against opponent 1, while a hit on the opponent costs one whoever it
// is.
TEST_F(MoveRules, HitsCostCellsByOpponent) {
    const HitCase cases[] = {
        {0, HitPlayer, 2, 0},   {1, HitPlayer, 1, 0},   {2, HitPlayer, 2, 0},
        {0, HitOpponent, 0, 1}, {1, HitOpponent, 0, 1}, {2, HitOpponent, 0, 1},
    };
    for (const HitCase& c : cases) {
        SetUp();
        gameState.menuChoice = c.opponent;
        RuleInput input{};
        // Has to be set by hand, because the zero left by the braces is itself a valid sequence
        // number.
        input.nextSequence = -1;
        input.action = c.action;
        KnockList knocks{};
        applyOutcome(input, &knocks);
        EXPECT_EQ(gameState.playerEnergy, EnergyCells - c.playerLoses) << c.opponent;
        EXPECT_EQ(gameState.opponentEnergy, EnergyCells - c.opponentLoses) << c.opponent;
        EXPECT_EQ(knocks.count, c.playerLoses + c.opponentLoses);
    }
}

TEST_F(MoveRules, DoubleHitOnTheLastCellTakesItOnce) {
    gameState.menuChoice = 0;
    // Opponent 0 takes two cells per hit and only cell 7 is left. The first knock brings the
    // energy from 1 to 0; the second finds nothing, and must neither push it to -1 nor add an
    // entry to the list.
    for (int i = 0; i < EnergyCells; ++i)
        gameState.playerCells[i] = i == 7;
    gameState.playerEnergy = 1;
    RuleInput input{};
    input.nextSequence = 9;
    input.action = HitPlayer;
    KnockList knocks{};
    applyOutcome(input, &knocks);
    EXPECT_EQ(gameState.playerEnergy, 0);
    EXPECT_EQ(gameState.playerCells[7], 0);
    ASSERT_EQ(knocks.count, 1);
    EXPECT_EQ(knocks.cell[0], 7);
}

TEST_F(MoveRules, OutcomeRestartsEvenTheRunningSequence) {
    current(9, 4);
    RuleInput input{};
    input.nextSequence = 9;
    input.action = -1;
    // The knock list is optional; null means the caller does not want it.
    applyOutcome(input, nullptr);
    EXPECT_EQ(gameState.scene.currentFrame[9], 0);
    // One entry, not two: the old run of sequence 9 is replaced rather than joined by the new one.
    EXPECT_EQ(gameState.player.activeCount, 1);
    EXPECT_EQ(gameState.player.activeList[0].sequence, 9);
}

TEST_F(MoveRules, ASequenceTheSceneLacksCountsAsEnded) {
    gameState.player.activeList[0].sequence = 40; // left from the menu's scene
    gameState.player.activeCount = 0;
    RuleInput input;
    buildRuleInput(input);
    EXPECT_EQ(input.running, -1);
    EXPECT_EQ(input.finished, 40);
    EXPECT_EQ(matchMoveRules(input), 42);
}

} // namespace
