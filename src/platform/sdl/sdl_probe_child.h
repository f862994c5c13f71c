// sdl_probe_child.h — asks a question in a child process that answers on a pipe and exits, so
// whatever answering loads (a GL driver, its threads, its memory) never enters this process.
// The parent goes on with its own work meanwhile; a child that fails, crashes or hangs gives no
// answer, and one that has not answered in time is killed.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace sdl {

struct ProbeChild {
    pid_t pid = -1; // -1: none running
    int fd = -1;    // the pipe's reading end
    uint64_t startedMicros = 0;
};

// Forks a child that runs ask(fd) with the pipe's writing end and then exits with status 0 (ask
// may _exit itself; anything else it does ends in the child). Nothing runs when the fork fails.
ProbeChild startProbe(void (*ask)(int fd));
// Waits for the child's answer until timeoutMicros after it started: what it wrote before ending
// with status 0 (at most maxBytes), or "" when it wrote nothing, failed, crashed or ran out of
// time (then it is killed). The child is reaped either way and the probe is left with none.
std::string finishProbe(ProbeChild& probe, uint64_t timeoutMicros, size_t maxBytes = 512);

} // namespace sdl
