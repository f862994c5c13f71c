// file_io.cpp — the platform's file calls, as DOS has them for a program that updates a file in
// place: a handle on a file that already exists, locked against other programs, reads and one
// write at known positions, a commit to disk. Written once on POSIX for every backend (the web
// backend runs it on the browser's in-memory file system, whose writes the page stores).
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/platform.h"

namespace {

constexpr int LockTries = 40;             // another game's save holds the lock for a moment only
constexpr long LockPauseNanos = 50000000; // 50 ms between tries: two seconds in all

bool lockFile(int fd) {
    for (int i = 0; i < LockTries; ++i) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        struct timespec pause = {0, LockPauseNanos};
        ::nanosleep(&pause, nullptr);
    }
    return false;
}

} // namespace

namespace platform {

int openLockedFile(const char* path, const FileIdentity& expected) {
    // An existing regular file only: never created, truncated or waited on.
    int fd = ::open(path, O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return NoFile;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || uint64_t(st.st_dev) != expected.device ||
        uint64_t(st.st_ino) != expected.inode || uint64_t(st.st_size) != expected.length ||
        !lockFile(fd)) {
        ::close(fd);
        return NoFile;
    }
    return fd;
}

bool readFileAt(int handle, uint32_t position, uint8_t* to, uint32_t n) {
    while (n > 0) {
        ssize_t got = ::pread(handle, to, n, off_t(position));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        to += got;
        n -= uint32_t(got);
        position += uint32_t(got);
    }
    return true;
}

bool writeFileAt(int handle, uint32_t position, const uint8_t* from, uint32_t n) {
    ssize_t put;
    do {
        put = ::pwrite(handle, from, n, off_t(position));
    } while (put < 0 && errno == EINTR);
    return put == ssize_t(n) && ::fdatasync(handle) == 0;
}

void closeFile(int handle) {
    if (handle != NoFile)
        ::close(handle); // also lets go of the lock
}

} // namespace platform
