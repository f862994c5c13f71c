// training_words.cpp — the fight in plain words.
//
// The fight scene's sequences, as its rules number them (the rule table): 4 and 5 are the
// opponent's punch and kick with their wind-up, 12 the guard that stops them. A rule whose
// outcome hits the opponent is a strike landed, one that hits the player a blow taken, and
// guard (Space) meeting an attack with the guard as its next sequence a blow blocked.
#include "platform/port/training_words.h"

#include <cstdio>

#include "common/scene_contract.h"
#include "platform/port/bindings.h"

namespace {

constexpr int16_t AttackPunch = 4, AttackKick = 5;
constexpr int8_t HitOpponent = 2, HitPlayer = 3, SpaceBits = 4;
constexpr int8_t LeftShiftBit = 2, RightShiftBit = 1;

} // namespace

namespace port {

bool windingUp(const FightFrameRecord& f) {
    return f.sequence == AttackPunch || f.sequence == AttackKick;
}

Outcome outcomeOf(const FightFrameRecord& f) {
    if (f.row < 0)
        return Outcome::None;
    if (f.rule.action == HitOpponent)
        return Outcome::Landed;
    if (f.rule.action == HitPlayer)
        return Outcome::Hit;
    bool attack = f.rule.running == AttackPunch || f.rule.running == AttackKick;
    if (attack && f.rule.keys == SpaceBits &&
        f.rule.nextSequence == contract::fight::OpeningSequence)
        return Outcome::Blocked;
    return Outcome::None;
}

void fightWords(const FightFrameRecord& f, Outcome outcome, const Settings& s,
                char (&lines)[WordLines][WordLineSize]) {
    char held[64] = "";
    size_t used = 0;
    struct Part {
        int8_t bit;
        Action action;
    };
    const Part parts[] = {{LeftShiftBit, Action::StrikeLeft},
                          {SpaceBits, Action::Guard},
                          {RightShiftBit, Action::StrikeRight}};
    for (const Part& p : parts) {
        if (f.keys < 0 || !(f.keys & p.bit) || used >= sizeof held)
            continue;
        int n = std::snprintf(held + used, sizeof held - used, "%s%s", used ? " + " : "",
                              actionLabel(p.action));
        used = n < 0 ? sizeof held : used + size_t(n);
    }
    std::snprintf(lines[0], WordLineSize, "YOU HOLD: %s", used ? held : "NOTHING");
    char guardKeys[40];
    actionKeysLabel(s, Action::Guard, guardKeys, sizeof guardKeys);
    if (windingUp(f)) {
        std::snprintf(lines[1], WordLineSize, "OPPONENT WINDS UP A %s: GUARD (%s)",
                      f.sequence == AttackPunch ? "PUNCH" : "KICK", guardKeys);
    } else {
        std::snprintf(lines[1], WordLineSize, "OPPONENT: NO BLOW COMING");
    }
    static const char* const told[] = {"", "YOUR STRIKE LANDED", "BLOCKED", "YOU WERE HIT"};
    std::snprintf(lines[2], WordLineSize, "%s", told[int(outcome) % 4]);
}

} // namespace port
