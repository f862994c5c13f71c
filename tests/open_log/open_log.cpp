// open_log.cpp — a library the install tests preload into slftool: every file the program opens
// is logged as its device, inode and the name it was opened by, one line each, to the file named
// by SHIFTFIGHT_OPEN_LOG. A test then counts how often each input was opened, whatever call
// opened it and whatever name it went by. Only the tests build or load it.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

using OpenCall = int (*)(const char*, int, ...);
using OpenAtCall = int (*)(int, const char*, int, ...);
using FopenCall = FILE* (*)(const char*, const char*);

template <typename Call> Call real(const char* name) {
    return reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
}

void logOpen(int fd, const char* path) {
    const char* log = std::getenv("SHIFTFIGHT_OPEN_LOG");
    struct stat st {};
    if (fd < 0 || !log || ::fstat(fd, &st) != 0)
        return;
    char line[4200];
    int n = std::snprintf(line, sizeof line, "%llu %llu %s\n", (unsigned long long)st.st_dev,
                          (unsigned long long)st.st_ino, path);
    if (n <= 0 || size_t(n) >= sizeof line)
        return;
    // Through the real call, so the log's own opening is not logged.
    static OpenCall const openLog = real<OpenCall>("open");
    int out = openLog(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (out < 0)
        return;
    ssize_t put = ::write(out, line, size_t(n));
    (void)put;
    ::close(out);
}

// The mode argument, present when the call may make a file.
mode_t modeOf(int flags, va_list args) {
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? mode_t(va_arg(args, int)) : 0;
}

} // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    static OpenCall const call = real<OpenCall>("open");
    va_list args;
    va_start(args, flags);
    mode_t mode = modeOf(flags, args);
    va_end(args);
    int fd = call(path, flags, mode);
    logOpen(fd, path);
    return fd;
}

int open64(const char* path, int flags, ...) {
    static OpenCall const call = real<OpenCall>("open64");
    va_list args;
    va_start(args, flags);
    mode_t mode = modeOf(flags, args);
    va_end(args);
    int fd = call(path, flags, mode);
    logOpen(fd, path);
    return fd;
}

int openat(int dir, const char* path, int flags, ...) {
    static OpenAtCall const call = real<OpenAtCall>("openat");
    va_list args;
    va_start(args, flags);
    mode_t mode = modeOf(flags, args);
    va_end(args);
    int fd = call(dir, path, flags, mode);
    logOpen(fd, path);
    return fd;
}

int openat64(int dir, const char* path, int flags, ...) {
    static OpenAtCall const call = real<OpenAtCall>("openat64");
    va_list args;
    va_start(args, flags);
    mode_t mode = modeOf(flags, args);
    va_end(args);
    int fd = call(dir, path, flags, mode);
    logOpen(fd, path);
    return fd;
}

// What a program built with _FORTIFY_SOURCE calls for open: the C library's own names.
// NOLINTNEXTLINE(bugprone-reserved-identifier,readability-identifier-naming)
int __open_2(const char* path, int flags) {
    return open(path, flags);
}
// NOLINTNEXTLINE(bugprone-reserved-identifier,readability-identifier-naming)
int __open64_2(const char* path, int flags) {
    return open64(path, flags);
}

FILE* fopen(const char* path, const char* mode) {
    static FopenCall const call = real<FopenCall>("fopen");
    FILE* f = call(path, mode);
    if (f)
        logOpen(fileno(f), path);
    return f;
}

FILE* fopen64(const char* path, const char* mode) {
    static FopenCall const call = real<FopenCall>("fopen64");
    FILE* f = call(path, mode);
    if (f)
        logOpen(fileno(f), path);
    return f;
}

} // extern "C"
