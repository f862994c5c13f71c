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

} // namespace window
