// host_file.cpp — non-blocking regular-file opens, bounded reads and whole replacements, on POSIX.
#include "platform/host/host_file.h"
#include "platform/host/host_file_shared.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const char* const Separators = "/";

bool writeAll(int fd, const uint8_t* from, size_t n) {
    while (n > 0) {
        ssize_t put = ::write(fd, from, n);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        from += put;
        n -= size_t(put);
    }
    return true;
}

// One read of the descriptor at file, again when a signal interrupts it.
long readPiece(void* file, char* to, size_t size) {
    for (;;) {
        ssize_t got = ::read(*static_cast<int*>(file), to, size);
        if (got >= 0 || errno != EINTR)
            return long(got);
    }
}

} // namespace

namespace host {

int openRegular(const char* path, int flags) {
    int fd = ::open(path, flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

ReadResult readRegularFile(const char* path, size_t maxBytes, std::string& text) {
    text.clear();
    int fd = openRegular(path, O_RDONLY);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return ReadResult::Missing;
        return errno == EINVAL || errno == EISDIR ? ReadResult::NotRegular : ReadResult::Failed;
    }
    struct stat st;
    ReadResult result = ::fstat(fd, &st) == 0
                            ? readWithin(&fd, readPiece, uint64_t(st.st_size), maxBytes, text)
                            : ReadResult::Failed;
    ::close(fd);
    return result;
}

std::string temporaryPrefix(const std::string& path) {
    return temporaryPrefixOf(path, Separators);
}

bool replaceFile(const std::string& path, const void* data, size_t n, int mode) {
    // mkstemp's six random letters make the name unique, so two games writing the same file at
    // once never write into each other's temporary.
    std::string name = temporaryPrefix(path) + "XXXXXX.new";
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    int fd = ::mkstemps(buffer.data(), 4);
    if (fd < 0)
        return false;
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    bool ok = ::fchmod(fd, mode_t(mode)) == 0 &&
              writeAll(fd, static_cast<const uint8_t*>(data), n) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(buffer.data(), path.c_str()) != 0) {
        ::unlink(buffer.data());
        return false;
    }
    // The rename itself reaches the disk with the folder.
    int dir = ::open(folderOf(path, Separators).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool modifiedTime(const char* path, struct timespec& when) {
    struct stat st;
    if (::lstat(path, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    when = st.st_mtim;
    return true;
}

} // namespace host
