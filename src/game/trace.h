// trace.h — the fight frames of the trace: one line a frame, once its rules have been applied.
// The hooks and the flow events are in common/trace.h.
#pragma once

#include <cstdint>

#include "common/trace.h"

// One fight frame, as the rules saw and left it (the energies are filled in by traceFrame).
using FrameTrace = FightFrameRecord;

void traceFrame(const FrameTrace& f);
