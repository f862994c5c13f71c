// host_file.cpp — non-blocking regular-file opens, bounded reads and whole replacements, on POSIX.
#include "platform/host/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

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
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return ReadResult::Failed;
    }
    if (uint64_t(st.st_size) > maxBytes) {
        ::close(fd);
        return ReadResult::TooLarge;
    }
    // The size is only a guess (the file may grow while it is read): read at most one byte more
    // than the limit, to tell a file that grew past it.
    char piece[16384];
    for (;;) {
        ssize_t got = ::read(fd, piece, sizeof piece);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ::close(fd);
            text.clear();
            return ReadResult::Failed;
        }
        if (got == 0)
            break;
        if (text.size() + size_t(got) > maxBytes) {
            ::close(fd);
            text.clear();
            return ReadResult::TooLarge;
        }
        text.append(piece, size_t(got));
    }
    ::close(fd);
    return ReadResult::Ok;
}

const char* readResultText(ReadResult result) {
    switch (result) {
    case ReadResult::Ok:
        return "ok";
    case ReadResult::Missing:
        return "missing";
    case ReadResult::NotRegular:
        return "not a regular file";
    case ReadResult::TooLarge:
        return "too large";
    case ReadResult::Failed:
        break;
    }
    return "unreadable";
}

std::string temporaryPrefix(const std::string& path) {
    std::string folder = folderOf(path);
    return (folder == "/" ? "" : folder) + "/." + baseOf(path) + ".";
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
    int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
