// trace.h — the fight frames of the trace: one line a frame, once its rules have been applied.
// The hooks and the flow events are in common/trace.h.
#pragma once

#include <cstdint>

#include "common/trace.h"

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
