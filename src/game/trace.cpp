// trace.cpp — formats the trace lines. Nothing here runs unless the hooks are set.
#include "game/trace.h"

#include <cstdio>

#include "game/game_state.h"

TraceHooks traceHooks = {nullptr, nullptr};

namespace {

unsigned long long ms() {
    return traceHooks.clockMicros ? static_cast<unsigned long long>(traceHooks.clockMicros() / 1000)
                                  : 0ull;
}

void event(const char* body) {
    if (!tracing())
        return;
    char line[256];
    std::snprintf(line, sizeof line, "{%s, \"ms\": %llu}", body, ms());
    traceHooks.writeLine(line);
}

// {"event": name, "number": n}
void numberEvent(const char* name, int16_t number) {
    char body[80];
    std::snprintf(body, sizeof body, "\"event\": \"%s\", \"number\": %d", name, number);
    event(body);
}

} // namespace

void traceFrame(const FrameTrace& f) {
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
                  f.frame, ms(), f.rngBefore, f.keys, f.running, f.finished, f.currentFrame, f.row,
                  f.nextSequence, f.action, knocked, gameState.playerEnergy,
                  gameState.opponentEnergy);
    traceHooks.writeLine(line);
}

void traceScene(const char* file) {
    char body[160];
    std::snprintf(body, sizeof body, "\"event\": \"scene\", \"file\": \"%s\"", file);
    event(body);
}

void traceSequence(int16_t number) {
    numberEvent("sequence", number);
}

void traceMusic(bool on) {
    event(on ? "\"event\": \"music\", \"on\": true" : "\"event\": \"music\", \"on\": false");
}

void traceEffect(int16_t number) {
    numberEvent("effect", number);
}

void traceScreenEffect(int16_t number) {
    numberEvent("screenEffect", number);
}

void traceScoreSaved(bool ok) {
    event(ok ? "\"event\": \"scoreSaved\", \"ok\": true"
             : "\"event\": \"scoreSaved\", \"ok\": false");
}

void traceExit(int status) {
    char body[80];
    std::snprintf(body, sizeof body, "\"event\": \"exit\", \"status\": %d", status);
    event(body);
}
