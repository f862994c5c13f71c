// child_run.h — runs a piece of a test, or a program, in a child process that is killed when it
// has not ended in time, so a fault that hangs (a blocking open of a FIFO) fails its test rather
// than stopping the whole suite. The wait is a bounded number of short sleeps.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace sdltest {

struct ChildEnd {
    bool ended = false; // false: it was still running at the deadline and was killed
    int status = -1;    // its exit status when it ended by itself (-1 for a signal)
    std::string err;    // what it wrote on standard error (programs only)
};

// Waits for pid for at most limitMs, calling whileWaiting (when given) between sleeps.
inline ChildEnd waitForChild(pid_t pid, int limitMs, const std::function<void()>& whileWaiting) {
    ChildEnd end;
    int wstatus = 0;
    for (int waited = 0; waited <= limitMs; waited += 5) {
        pid_t got = ::waitpid(pid, &wstatus, WNOHANG);
        if (got == pid) {
            end.ended = true;
            end.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
            return end;
        }
        if (whileWaiting)
            whileWaiting();
        ::usleep(5000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &wstatus, 0);
    return end;
}

// Runs body in a forked child; its return value is the child's exit status.
inline ChildEnd runInChild(const std::function<int()>& body, int limitMs = 20000) {
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(body());
    if (pid < 0)
        return ChildEnd{};
    return waitForChild(pid, limitMs, nullptr);
}

// Runs the program at argv[0] in folder with the given environment additions ("NAME=value"),
// standard input from /dev/null, standard error collected. whileWaiting runs between checks.
inline ChildEnd runProgramInTime(const std::vector<std::string>& argv,
                                 const std::vector<std::string>& env, const std::string& folder,
                                 int limitMs, const std::function<void()>& whileWaiting = nullptr) {
    int errPipe[2];
    if (::pipe2(errPipe, O_CLOEXEC) != 0)
        return ChildEnd{};
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        int in = ::open("/dev/null", O_RDONLY);
        ::dup2(in, 0);
        ::dup2(errPipe[1], 2);
        if (::chdir(folder.c_str()) != 0)
            ::_exit(126);
        for (const std::string& e : env)
            ::putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(errPipe[1]);
    ::fcntl(errPipe[0], F_SETFL, O_NONBLOCK);
    std::string err;
    auto drain = [&] {
        char piece[4096];
        ssize_t got;
        while ((got = ::read(errPipe[0], piece, sizeof piece)) > 0)
            err.append(piece, size_t(got));
    };
    ChildEnd end = pid < 0 ? ChildEnd{} : waitForChild(pid, limitMs, [&] {
        drain();
        if (whileWaiting)
            whileWaiting();
    });
    drain();
    ::close(errPipe[0]);
    end.err = err;
    return end;
}

} // namespace sdltest
