// trace.h — an optional record of what the game did, one JSON object a line: every fight frame
// once its rules have been applied, and every flow event (scenes, sequences, the tune, sound and
// screen effects, the saved table, the exit). The window program leaves it off; the headless
// runner turns it on to let tests and curious players check a run.
#pragma once

#include <cstdint>

struct TraceHooks {
    void (*writeLine)(const char* line); // null: no trace
    uint64_t (*clockMicros)();           // the clock to stamp lines with, read without waiting
};

extern TraceHooks traceHooks;

inline bool tracing() {
    return traceHooks.writeLine != nullptr;
}

// One fight frame, as the rules saw and left it.
struct FrameTrace {
    uint32_t frame;
    uint32_t rngBefore;
    int8_t keys, running, finished;
    int16_t currentFrame;
    int16_t row;
    int8_t nextSequence, action;
    int knockCount;
    int8_t knockSide[4]; // 0 player, 1 opponent
    int8_t knockCell[4];
};

void traceFrame(const FrameTrace& f);
void traceScene(const char* file);
void traceSequence(int16_t number);
void traceMusic(bool on);
void traceEffect(int16_t number);
void traceScreenEffect(int16_t number);
void traceScoreSaved(bool ok);
void traceExit(int status);
