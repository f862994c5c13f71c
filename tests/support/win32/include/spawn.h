// spawn.h — posix_spawn for the tests on Windows: the tests run the built programs with their
// arguments passed straight to them and their output put in a file, as on POSIX. A program named
// without its .exe is found with it.
#pragma once

#include <sys/types.h>

#include <vector>

struct SpawnAction {
    int fd;           // the child's standard stream 0, 1 or 2
    int from;         // a descriptor of ours to give it, or -1
    const char* path; // else a file to open for it
    int flags;
};

struct posix_spawn_file_actions_t {
    std::vector<SpawnAction>* actions;
};
struct posix_spawnattr_t {
    int unused;
};

int posix_spawn_file_actions_init(posix_spawn_file_actions_t* actions);
int posix_spawn_file_actions_destroy(posix_spawn_file_actions_t* actions);
int posix_spawn_file_actions_adddup2(posix_spawn_file_actions_t* actions, int from, int to);
int posix_spawn_file_actions_addopen(posix_spawn_file_actions_t* actions, int fd, const char* path,
                                     int flags, int mode);
int posix_spawn(pid_t* pid, const char* path, const posix_spawn_file_actions_t* actions,
                const posix_spawnattr_t* attributes, char* const argv[], char* const envp[]);
int posix_spawnp(pid_t* pid, const char* file, const posix_spawn_file_actions_t* actions,
                 const posix_spawnattr_t* attributes, char* const argv[], char* const envp[]);
