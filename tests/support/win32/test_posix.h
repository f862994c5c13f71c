// test_posix.h — what the tests take from POSIX beyond the runner's own names, for the Windows
// test program (included ahead of every test source there): folders made with a mode, FIFOs
// (Windows has none: mkfifo fails, and the tests that need one are skipped, saying so), and
// access() that finds a program without its .exe.
#pragma once

#include <direct.h>
#include <stdlib.h>
#include <sys/types.h>
#include <time.h>

#define AT_FDCWD (-100)
#define AT_SYMLINK_NOFOLLOW 0x100

#ifdef __cplusplus
inline int mkdir(const char* path, mode_t /*mode*/) {
    return _mkdir(path);
}

int mkfifo(const char* path, mode_t mode);
// Windows makes symbolic links for administrators only: this fails, and the tests that need one
// are skipped there.
int symlink(const char* target, const char* path);
// The times of a file (only the time of writing is kept); dirfd AT_FDCWD only.
int utimensat(int dirfd, const char* path, const struct timespec times[2], int flags);
// No permission bits stop a write on Windows, as none stop root's: the tests take it as root.
inline int geteuid() {
    return 0;
}
int shiftfightTestAccess(const char* path, int mode);
// The environment of this process, as the C runtime's getenv reads it.
inline int setenv(const char* name, const char* value, int overwrite) {
    if (!overwrite && getenv(name))
        return 0;
    return _putenv_s(name, value) == 0 ? 0 : -1;
}
inline int unsetenv(const char* name) {
    return _putenv_s(name, "") == 0 ? 0 : -1;
}
#define access(path, mode) shiftfightTestAccess(path, mode)
#endif
