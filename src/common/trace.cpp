// trace.cpp — formats the flow events of the trace. Nothing here runs unless the hooks are set.
#include "common/trace.h"

#include <cstdio>

// Turns flow events into one-line JSON records and passes them to writeLine. The trace functions
// build the inside of an object, and event adds the braces and the time stamp. The hooks start
// null, so nothing is written until writeLine is set. The scoreSaved hook stands apart:
// traceScoreSaved calls it even when no lines are being written.
TraceHooks traceHooks = {nullptr, nullptr, nullptr, nullptr};

unsigned long long traceMillis() {
    // A clock of 1234567 microseconds gives 1234. Without a clock the stamp is 0 and the line is
    // still written.
    return traceHooks.clockMicros ? static_cast<unsigned long long>(traceHooks.clockMicros() / 1000)
                                  : 0ull;
}

namespace {

void event(const char* body) {
    if (!tracing())
        return;
    char line[256];
    std::snprintf(line, sizeof line, "{%s, \"ms\": %llu}", body, traceMillis());
    traceHooks.writeLine(line);
}

// {"event": name, "number": n}
void numberEvent(const char* name, int16_t number) {
    char body[80];
    std::snprintf(body, sizeof body, "\"event\": \"%s\", \"number\": %d", name, number);
    event(body);
}

} // namespace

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

void traceScoreSaved(bool ok, const char* reason) {
    if (traceHooks.scoreSaved)
        traceHooks.scoreSaved(ok, ok ? "" : reason);
    event(ok ? "\"event\": \"scoreSaved\", \"ok\": true"
             : "\"event\": \"scoreSaved\", \"ok\": false");
}

void traceExit(int status) {
    char body[80];
    std::snprintf(body, sizeof body, "\"event\": \"exit\", \"status\": %d", status);
    event(body);
}
