// sdl_probe_child.cpp — a question asked in a child process: fork, a pipe, a bounded wait.
#include "platform/sdl/sdl_probe_child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

namespace {

uint64_t monotonicMicros() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64_t(now.tv_sec) * 1000000 + uint64_t(now.tv_nsec) / 1000;
}

// Reaps the child, waiting at most until the deadline for it to end by itself (then it is
// killed); true when it ended by itself with status 0.
bool reaped(pid_t pid, uint64_t deadline) {
    int status = 0;
    for (;;) {
        pid_t got = ::waitpid(pid, &status, WNOHANG);
        if (got == pid)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (got < 0 && errno != EINTR)
            return false;
        if (monotonicMicros() >= deadline)
            break;
        ::usleep(500);
    }
    ::kill(pid, SIGKILL);
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return false;
}

} // namespace

namespace sdl {

ProbeChild startProbe(void (*ask)(int fd)) {
    ProbeChild probe;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return probe;
    std::fflush(nullptr); // nothing buffered is written twice
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ends[0]);
        ask(ends[1]);
        ::_exit(0);
    }
    ::close(ends[1]);
    if (pid < 0) {
        ::close(ends[0]);
        return probe;
    }
    probe.pid = pid;
    probe.fd = ends[0];
    probe.startedMicros = monotonicMicros();
    return probe;
}

std::string finishProbe(ProbeChild& probe, uint64_t timeoutMicros, size_t maxBytes) {
    if (probe.pid < 0)
        return "";
    std::string answer;
    bool ended = false; // the child closed its end: it has exited or is about to
    uint64_t deadline = probe.startedMicros + timeoutMicros;
    while (!ended) {
        uint64_t now = monotonicMicros();
        if (now >= deadline)
            break;
        pollfd p{probe.fd, POLLIN, 0};
        int left = int((deadline - now + 999) / 1000);
        int ready = ::poll(&p, 1, left);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        char buffer[256];
        ssize_t n = ::read(probe.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ended = true;
        } else if (answer.size() + size_t(n) > maxBytes) {
            answer.clear();
            break; // more than any answer: not one
        } else {
            answer.append(buffer, size_t(n));
        }
    }
    ::close(probe.fd);
    bool ok = reaped(probe.pid, ended ? deadline : 0);
    probe = ProbeChild{};
    return ended && ok ? answer : "";
}

} // namespace sdl
