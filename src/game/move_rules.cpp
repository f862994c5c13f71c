// move_rules.cpp — the rule table, and matching and carrying out its rows.
#include "game/move_rules.h"

#include "common/random.h"
#include "game/energy.h"
#include "game/game_state.h"
#include "game/trace.h"

// keys: 0 none, 1 Right Shift, 2 Left Shift, 3 both Shifts, 4 Space; Space with a Shift (5 to 7)
// fits only the rows that ignore the keys.
const MoveRule moveRules[MoveRuleCount] = {
    // keys running finished first last chance  next action
    {4, 12, -1, -1, -1, -1, -1, -1}, // 0: guard held keeps the guard going
    {2, 12, -1, -1, -1, -1, 11, -1}, // 1
    {1, 12, -1, -1, -1, -1, 10, -1}, // 2
    {4, 4, -1, -1, -1, -1, 12, -1},  // 3: guard blocks attack 4
    {4, 5, -1, -1, -1, -1, 12, -1},  // 4: guard blocks attack 5
    {4, -2, 12, -1, -1, 50, 4, -1},  // 5
    {4, -2, 12, -1, -1, -1, 5, -1},  // 6
    {4, -1, -1, -1, -1, -1, 12, -1}, // 7
    {0, 9, -1, -1, -1, 20, 4, -1},   // 8: idle, the opponent may attack
    {0, 9, -1, -1, -1, 15, 5, -1},   // 9
    {0, -1, 9, -1, -1, -1, 9, -1},   // 10
    {1, 9, -1, -1, -1, 50, 10, -1},  // 11
    {1, 9, -1, -1, -1, -1, 1, -1},   // 12
    {1, 5, -1, 0, 2, -1, 7, -1},     // 13: early Right Shift counters attack 5
    {1, 4, -1, -1, -1, -1, 3, -1},   // 14
    {0, 1, -1, -1, -1, -1, 9, -1},   // 15
    {1, -2, 7, -1, -1, -1, 3, -1},   // 16
    {1, -2, 10, -1, -1, -1, 3, -1},  // 17
    {1, -2, 1, -1, -1, -1, 3, 2},    // 18: a held right strike lands
    {1, -2, 3, -1, -1, -1, 3, 3},    // 19
    {0, 3, -1, -1, -1, -1, 9, -1},   // 20
    {2, 9, -1, -1, -1, 50, 11, -1},  // 21
    {2, 9, -1, -1, -1, -1, 0, -1},   // 22
    {2, 4, -1, 0, 2, -1, 6, -1},     // 23: early Left Shift counters attack 4
    {2, 5, -1, -1, -1, -1, 2, -1},   // 24
    {0, 0, -1, -1, -1, -1, 9, -1},   // 25
    {2, -2, 7, -1, -1, -1, 2, -1},   // 26
    {2, -2, 11, -1, -1, -1, 2, -1},  // 27
    {2, -2, 0, -1, -1, -1, 2, 2},    // 28: a held left strike lands
    {2, -2, 2, -1, -1, -1, 2, 3},    // 29
    {0, 2, -1, -1, -1, -1, 9, -1},   // 30
    {3, 8, -1, -1, -1, -1, -1, -1},  // 31: both Shifts held keep the special going
    {3, -2, 8, -1, -1, -1, 8, 3},    // 32
    {3, -1, -1, -1, -1, -1, 8, -1},  // 33
    {0, 8, -1, -1, -1, -1, 9, -1},   // 34
    {2, 8, -1, -1, -1, -1, 2, -1},   // 35
    {1, 8, -1, -1, -1, -1, 3, -1},   // 36
    {-1, -2, 4, -1, -1, -1, 9, 3},   // 37: attacks and exchanges run to their end hit the player
    {-1, -2, 5, -1, -1, -1, 9, 3},   // 38
    {-1, -2, 8, -1, -1, -1, 9, 3},   // 39
    {-1, -2, 3, -1, -1, -1, 9, 3},   // 40
    {-1, -2, 2, -1, -1, -1, 9, 3},   // 41
    {-1, -2, -1, -1, -1, -1, 9, -1}, // 42: whatever has ended, idle follows
};

namespace {

// The current move: the sequence in the first slot of the active list, which keeps its number
// after it has ended. A number the loaded scene does not have counts as ended.
int16_t currentSequence() {
    return gameState.player.activeList[0].sequence;
}

int16_t currentFrameOf(int16_t n) {
    if (n < 0 || n >= gameState.scene.sequenceCount)
        return -1;
    return gameState.scene.currentFrame[n];
}

bool fitsSlot(int8_t rule, int8_t value) {
    if (rule == -1)
        return true;
    if (rule == -2)
        return value == -1;
    return rule == value;
}

} // namespace

void buildRuleInput(RuleInput& input) {
    input = RuleInput{-1, -1, -1, {-1, -1, -1}, -1, -1};
    const uint16_t* f = gameState.keys.flags;
    input.keys = int8_t((f[KeyRightShift] & 1) + 2 * (f[KeyLeftShift] & 1) + 4 * (f[KeySpace] & 1));
    int16_t n = currentSequence();
    if (currentFrameOf(n) != -1) {
        input.running = int8_t(n);
    } else {
        input.finished = int8_t(n);
    }
}

int matchMoveRules(RuleInput& input) {
    int16_t frame = currentFrameOf(currentSequence());
    for (int row = 0; row < MoveRuleCount; ++row) {
        const MoveRule& r = moveRules[row];
        if (r.keys != -1 && r.keys != input.keys)
            continue;
        if (!fitsSlot(r.running, input.running) || !fitsSlot(r.finished, input.finished))
            continue;
        // A frame bound fits only while a sequence is running.
        if (r.firstFrame != -1 && (input.running == -1 || frame < r.firstFrame))
            continue;
        if (r.lastFrame != -1 && (input.running == -1 || frame > r.lastFrame))
            continue;
        // The chance draws only when everything else fitted.
        if (r.chance != -1 && int(nextRandom() % 100) >= r.chance)
            continue;
        input.nextSequence = r.nextSequence;
        input.action = r.action;
        return row;
    }
    return -1;
}

namespace {

void knock(EnergySide side, KnockList* knocks) {
    int cell = knockOutCell(side);
    if (knocks && cell >= 0 && knocks->count < 4) {
        knocks->side[knocks->count] = side == EnergySide::Opponent ? 1 : 0;
        knocks->cell[knocks->count] = int8_t(cell);
        ++knocks->count;
    }
}

} // namespace

void applyOutcome(const RuleInput& input, KnockList* knocks) {
    if (input.nextSequence != -1) {
        stopAllSequences(gameState.player, gameState.scene);
        startSequence(gameState.player, gameState.scene, input.nextSequence, 0, 0, 0);
    }
    if (input.action == HitPlayer) {
        // The first and the third opponent hit twice as hard as the second.
        knock(EnergySide::Player, knocks);
        if (gameState.menuChoice == 0 || gameState.menuChoice == 2)
            knock(EnergySide::Player, knocks);
    }
    if (input.action == HitOpponent)
        knock(EnergySide::Opponent, knocks);
}
