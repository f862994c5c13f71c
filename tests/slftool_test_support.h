// slftool_test_support.h — runs the built slftool program from the toolkit's tests, with its
// arguments passed straight to it (no shell), and keeps what it printed.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/game_scenes.h"

extern char** environ;

inline std::string slftoolPath() {
    return std::string(SHIFTFIGHT_BUILD_DIR) + "/tools/slftool/slftool";
}

inline bool slftoolBuilt() {
    return access(slftoolPath().c_str(), X_OK) == 0;
}

struct ToolRun {
    int status = -1;    // the exit status, or -1 when the program did not end normally
    std::string output; // stdout and stderr together
    bool has(const std::string& text) const { return output.find(text) != std::string::npos; }
};

// Runs a program with these arguments (no shell), its output captured (standard error too unless
// withStderr is false). maxFileBytes, when not 0: the largest file the program may write, as on a
// nearly full disk (a write past it fails). extraEnvironment: NAME=VALUE entries added to the
// program's environment.
inline ToolRun runArgs(const std::string& program, const std::vector<std::string>& args,
                       uint64_t maxFileBytes = 0, bool withStderr = true,
                       const std::vector<std::string>& extraEnvironment = {}) {
    ToolRun run;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp; // the added entries first: a lookup finds them before the inherited
    for (const std::string& e : extraEnvironment)
        envp.push_back(const_cast<char*>(e.c_str()));
    for (char** e = environ; *e; ++e)
        envp.push_back(*e);
    envp.push_back(nullptr);
    char capture[] = "/tmp/shiftfight-run-out-XXXXXX";
    int fd = mkstemp(capture);
    if (fd < 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fd, 1);
    if (withStderr)
        posix_spawn_file_actions_adddup2(&actions, fd, 2);
    pid_t pid = 0;
    struct rlimit before {};
    getrlimit(RLIMIT_FSIZE, &before);
    void (*oldHandler)(int) = SIG_DFL;
    if (maxFileBytes) {
        // The limit and an ignored SIGXFSZ pass on to the program; the test's own are put back.
        oldHandler = signal(SIGXFSZ, SIG_IGN);
        struct rlimit limited = before;
        limited.rlim_cur = maxFileBytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    if (maxFileBytes) {
        setrlimit(RLIMIT_FSIZE, &before);
        signal(SIGXFSZ, oldHandler);
    }
    posix_spawn_file_actions_destroy(&actions);
    if (spawned == 0) {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            run.status = WEXITSTATUS(status);
    }
    close(fd);
    std::vector<uint8_t> out = readFile(capture);
    run.output.assign(out.begin(), out.end());
    std::remove(capture);
    return run;
}

inline ToolRun runSlftool(const std::vector<std::string>& args, uint64_t maxFileBytes = 0) {
    return runArgs(slftoolPath(), args, maxFileBytes);
}

#define REQUIRE_SLFTOOL()                                                                          \
    if (!slftoolBuilt())                                                                           \
    GTEST_SKIP() << "slftool is not built at " << slftoolPath()
