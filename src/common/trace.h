// trace.h — an optional record of what the game did, one JSON object a line: every fight frame
// once its rules have been applied (game/trace.h), and every flow event (scenes, sequences, the
// tune, sound and screen effects, the saved table, the exit). The headless runner turns it on
// with --trace to let tests and curious players check a run; the window turns it on for its
// training display (F9) and for --trace, and the page for index.html?trace.
//
// An event is traced where it is decided: a sequence where it starts, an effect where it plays.
#pragma once

#include <cstdint>

struct TraceHooks {
    void (*writeLine)(const char* line); // null: no trace
    uint64_t (*clockMicros)();           // the clock to stamp lines with, read without waiting
    // Told of every save of the high-score table, traced or not, so that a backend can tell the
    // player when a record could not be kept (reason: empty when ok, else a few words).
    void (*scoreSaved)(bool ok, const char* reason); // null: nobody listens
};

extern TraceHooks traceHooks;

inline bool tracing() {
    return traceHooks.writeLine != nullptr;
}

// The time to stamp a line with, in whole milliseconds.
unsigned long long traceMillis();

void traceScene(const char* file);
void traceSequence(int16_t number);
void traceMusic(bool on);
void traceEffect(int16_t number);
void traceScreenEffect(int16_t number);
void traceScoreSaved(bool ok, const char* reason);
void traceExit(int status);
