// test_posix.h — what the tests take from POSIX beyond the runner's own names, for the Windows
// test program (included ahead of every test source there): folders made with a mode, FIFOs
// (Windows has none: mkfifo fails, and the tests that need one are skipped, saying so), and
// access() that finds a program without its .exe.
#pragma once

#include <sys/types.h>

#ifdef __cplusplus
inline int mkdir(const char* path, mode_t /*mode*/) {
    return _mkdir(path);
}

int mkfifo(const char* path, mode_t mode);
int shiftfightTestAccess(const char* path, int mode);
#define access(path, mode) shiftfightTestAccess(path, mode)
#endif

// The tests that make a FIFO, a file-size limit or a signal say why they cannot run here.
#define SKIP_ON_WINDOWS(why) GTEST_SKIP() << "not on Windows: " << why
