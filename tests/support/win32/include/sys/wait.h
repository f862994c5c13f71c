// sys/wait.h — waiting for a program the tests started on Windows (spawn.h): its status in the
// POSIX form, the exit code in the second byte.
#pragma once

#include <sys/types.h>

#define WIFEXITED(status) (((status)&0x7f) == 0)
#define WEXITSTATUS(status) (((status) >> 8) & 0xff)
#define WIFSIGNALED(status) (((status)&0x7f) != 0)
#define WTERMSIG(status) ((status)&0x7f)
#define WNOHANG 1

pid_t waitpid(pid_t pid, int* status, int options);
