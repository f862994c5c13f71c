// file_io.cpp — the platform's file calls, as DOS has them for a program that updates a file in
// place: a handle on a file that already exists, locked against other programs, reads and one
// write at known positions, a commit to disk. Written once on POSIX for every backend (the web
// backend runs it on the browser's in-memory file system, whose writes the page stores).
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>

#include "platform/platform.h"

namespace {

constexpr int LockTries = 400;           // another game's save holds the lock for a moment only
constexpr long LockPauseNanos = 5000000; // 5 ms between tries (two seconds in all), so a gap
                                         // between two installs is not missed
// An install renames a new file into place while it holds the lock; a few renames in a row are
// possible (two installs), more mean something keeps replacing the file.
constexpr int ReopenTries = 5;

platform::LockResult lockFile(int fd) {
    for (int i = 0; i < LockTries; ++i) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return platform::LockResult::Ok;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return platform::LockResult::Failed;
        struct timespec pause = {0, LockPauseNanos};
        ::nanosleep(&pause, nullptr);
    }
    return platform::LockResult::Busy;
}

platform::LockedFile refused(platform::LockResult result) {
    return platform::LockedFile{result, platform::NoFile, {0, 0, 0}};
}

} // namespace

namespace platform {

LockedFile openLockedFile(const char* path) {
    for (int attempt = 0; attempt < ReopenTries; ++attempt) {
        // An existing regular file only: never created, truncated or waited on.
        int fd = ::open(path, O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) {
            return refused(errno == ENOENT || errno == ENOTDIR ? LockResult::Missing
                           : errno == EISDIR                   ? LockResult::NotAFile
                                                               : LockResult::Failed);
        }
        struct stat st;
        if (::fstat(fd, &st) != 0) {
            ::close(fd);
            return refused(LockResult::Failed);
        }
        if (!S_ISREG(st.st_mode)) {
            ::close(fd);
            return refused(LockResult::NotAFile);
        }
        LockResult locked = lockFile(fd);
        if (locked != LockResult::Ok) {
            ::close(fd);
            return refused(locked);
        }
        // Whoever held the lock may have renamed a new file over the path before letting go:
        // the handle would then be on a file nobody reads any more.
        struct stat named, held;
        if (::stat(path, &named) == 0 && ::fstat(fd, &held) == 0 && named.st_dev == held.st_dev &&
            named.st_ino == held.st_ino) {
            if (uint64_t(held.st_size) > UINT32_MAX) {
                ::close(fd);
                return refused(LockResult::Failed);
            }
            return LockedFile{
                LockResult::Ok,
                fd,
                {uint64_t(held.st_dev), uint64_t(held.st_ino), uint32_t(held.st_size)}};
        }
        ::close(fd);
    }
    return refused(LockResult::Busy);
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
