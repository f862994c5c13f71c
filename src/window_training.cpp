// window_training.cpp — fills the training display's view from the game, read only.
//
// The held keys, the move playing, its frames and both energies are read straight from the
// game's state. Which move rule a frame matched is known only inside the fight's frame, so the
// reader listens to the fight's frame records (the trace hooks), where every frame names its
// rule: the first time the display is turned on it starts listening and keeps the row of the
// last frame. Listening changes nothing the game does.
#include "window_training.h"

#include <cstdio>

#include "game/game_state.h"
#include "game/move_rules.h"
#include "game/trace.h"
#include "platform/sdl/sdl_training.h"

namespace {

int16_t lastRow = -1;

void onFightFrame(const FightFrameRecord& record) {
    if (record.row >= -1 && record.row < MoveRuleCount)
        lastRow = record.row;
}

void start() {
    traceHooks.fightFrame = onFightFrame;
}

const char* keysName(int8_t keys) {
    static const char* const names[8] = {"NONE",  "RS",     "LS",     "LS+RS",
                                         "SPACE", "SPC+RS", "SPC+LS", "ALL"};
    return keys >= 0 && keys < 8 ? names[keys] : "ANY";
}

void slotText(char* out, size_t size, const char* what, int8_t slot) {
    if (slot == -1) {
        out[0] = 0;
    } else if (slot == -2) {
        std::snprintf(out, size, " %s NONE", what);
    } else {
        std::snprintf(out, size, " %s %d", what, slot);
    }
}

// The rule's conditions and what it does: "LS RUN 3 F2-5 50% -> 7 HIT OPP".
void ruleText(const MoveRule& r, char* out, size_t size) {
    char running[16], finished[16], frames[24] = "", chance[16] = "", outcome[32];
    slotText(running, sizeof running, "RUN", r.running);
    slotText(finished, sizeof finished, "END", r.finished);
    if (r.firstFrame != -1 || r.lastFrame != -1) {
        std::snprintf(frames, sizeof frames, " F%d-%d", r.firstFrame == -1 ? 0 : r.firstFrame,
                      r.lastFrame == -1 ? 99 : r.lastFrame);
    }
    if (r.chance != -1)
        std::snprintf(chance, sizeof chance, " %d%%", r.chance);
    const char* hit = r.action == HitOpponent ? " HIT OPP"
                      : r.action == HitPlayer ? " HIT YOU"
                                              : "";
    if (r.nextSequence == -1) {
        std::snprintf(outcome, sizeof outcome, "GO ON%s", hit);
    } else {
        std::snprintf(outcome, sizeof outcome, "SEQ %d%s", r.nextSequence, hit);
    }
    std::snprintf(out, size, "%s%s%s%s%s -> %s", keysName(r.keys), running, finished, frames,
                  chance, outcome);
}

void read(sdl::TrainingView& v) {
    const GameState& g = gameState;
    v.inFight = g.inFight;
    v.space = g.keys.flags[KeySpace] != 0;
    v.leftShift = g.keys.flags[KeyLeftShift] != 0;
    v.rightShift = g.keys.flags[KeyRightShift] != 0;
    v.frame = g.fightFrames;
    v.sequence = -1;
    if (g.player.activeCount > 0) {
        int16_t s = g.player.activeList[0].sequence;
        if (s >= 0 && s < g.scene.sequenceCount) {
            v.sequence = s;
            v.sequenceFrame =
                g.scene.currentFrame[s] < 0 ? g.scene.frameCount[s] : g.scene.currentFrame[s];
            v.sequenceFrames = g.scene.frameCount[s];
        }
    }
    v.rule = g.inFight ? lastRow : -1;
    if (v.rule >= 0)
        ruleText(moveRules[v.rule], v.ruleText, sizeof v.ruleText);
    v.playerEnergy = g.playerEnergy;
    v.opponentEnergy = g.opponentEnergy;
}

} // namespace

void registerTrainingView() {
    sdl::setTrainingProvider({start, read});
}
