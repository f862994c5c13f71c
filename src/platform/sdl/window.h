// window.h — settings of the window backend that the window program fills before the game starts.
#pragma once

#include <cstdint>
#include <vector>

#include "session/journal_read.h"

namespace window {

struct Options {
    // Plays a recorded session back: these bytes are the only input, each entering the machine
    // at its time; the player's keys are ignored, but Esc and closing the window still end it.
    bool replaying = false;
    std::vector<session::ScriptByteAt> replay;
    // For the window benchmarks: told of every picture presented, with its refresh's time and
    // how long drawing and presenting it took.
    void (*onPresent)(uint64_t virtualMicros, uint64_t drawMicros) = nullptr;
};

Options& options();

// Listens to the game's saves of the high-score table (traceHooks.scoreSaved): a save that
// failed is told on standard error and, for a few seconds, in a line over the picture.
void tellScoreSaved(bool ok, const char* reason);

} // namespace window
