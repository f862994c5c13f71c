// trace.cpp — formats the fight frames of the trace. Nothing here runs unless the hooks are set.
#include "game/trace.h"

#include <cstdio>

#include "game/game_state.h"

void traceFrame(const FrameTrace& frame) {
    FrameTrace f = frame;
    f.playerEnergy = gameState.playerEnergy;
    f.opponentEnergy = gameState.opponentEnergy;
    if (traceHooks.fightFrame)
        traceHooks.fightFrame(f);
    if (!tracing())
        return;
    char knocked[128] = "";
    size_t used = 0;
    for (int i = 0; i < f.knockCount && i < 4; ++i) {
        int n =
            std::snprintf(knocked + used, sizeof knocked - used, "%s[\"%s\", %d]", i ? ", " : "",
                          f.knockSide[i] ? "opponent" : "player", f.knockCell[i]);
        // snprintf counts what it would have written: a cut entry ends the list.
        if (n < 0 || size_t(n) >= sizeof knocked - used)
            break;
        used += size_t(n);
    }
    char line[512];
    std::snprintf(line, sizeof line,
                  "{\"frame\": %u, \"ms\": %llu, \"rng\": %u, \"keys\": %d, \"running\": %d, "
                  "\"finished\": %d, \"currentFrame\": %d, \"row\": %d, \"nextSequence\": %d, "
                  "\"action\": %d, \"knocked\": [%s], \"playerEnergy\": %d, "
                  "\"opponentEnergy\": %d}",
                  f.frame, traceMillis(), f.rngBefore, f.keys, f.running, f.finished,
                  f.currentFrame, f.row, f.nextSequence, f.action, knocked, f.playerEnergy,
                  f.opponentEnergy);
    traceHooks.writeLine(line);
}
