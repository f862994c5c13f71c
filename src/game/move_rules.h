// move_rules.h — the 43 move rules that steer the fight.
//
// Once a frame, before the frame is stepped, the fight describes the situation (the fighting
// keys held, the sequence running or just ended) and the first rule that fits says which
// sequence to start and who is hit.
#pragma once

#include <cstdint>

// The situation of one frame and, in its last two bytes, the outcome. -1 stands for none.
struct RuleInput {
    int8_t keys;     // bit 0 Right Shift, bit 1 Left Shift, bit 2 Space
    int8_t running;  // the current sequence while it runs
    int8_t finished; // the current sequence once it has ended
    int8_t unused[3];
    int8_t nextSequence; // outcome: the sequence to start
    int8_t action;       // outcome: 2 the opponent is hit, 3 the player is hit
};

// -1 in a condition: always fits. -2 in running or finished: fits when the input's is -1.
struct MoveRule {
    int8_t keys, running, finished, firstFrame, lastFrame, chance;
    int8_t nextSequence, action;
};

constexpr int MoveRuleCount = 43;
extern const MoveRule moveRules[MoveRuleCount];

constexpr int8_t HitOpponent = 2;
constexpr int8_t HitPlayer = 3;

// Cells knocked out by one outcome, for the trace.
struct KnockList {
    int count;
    int8_t side[4]; // 0 player, 1 opponent
    int8_t cell[4];
};

void buildRuleInput(RuleInput& input);
// Sets the outcome from the first fitting rule; returns that rule's row, or -1.
int matchMoveRules(RuleInput& input);
// Starts the outcome's sequence and knocks out the cells of its hit. knocks may be null.
void applyOutcome(const RuleInput& input, KnockList* knocks);
