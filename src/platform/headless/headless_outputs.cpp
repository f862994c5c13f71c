// headless_outputs.cpp — checks of the runner's outputs and of its key script file.
#include "platform/headless/headless_outputs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

namespace {

constexpr off_t MaxScriptBytes = 16 << 20;

// Counts every failed write, while failedPaths only keeps the message from repeating: three
// failures on one path add 3 and print one line.
int failures = 0;
std::set<std::string>* failedPaths = new std::set<std::string>; // lives for the process

std::string reason(const std::string& path, const char* what) {
    return path + ": " + what;
}

} // namespace

namespace headless {

bool checkOutputFile(const std::string& path, std::string& why) {
    struct stat st;
    bool existed = ::stat(path.c_str(), &st) == 0;
    if (existed && S_ISDIR(st.st_mode)) {
        why = reason(path, "is a folder");
        return false;
    }
    // Without O_TRUNC an existing file keeps its contents. O_NONBLOCK makes a pipe with no reader
    // fail here instead of holding up the start.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        why = reason(path, std::strerror(errno));
        return false;
    }
    ::close(fd);
    // Only a file that stat did not find beforehand is removed, so earlier output stays.
    if (!existed)
        ::unlink(path.c_str());
    return true;
}

bool checkOutputFolder(const std::string& path, std::string& why) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        why = reason(path, std::strerror(errno));
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        why = reason(path, "is not a folder");
        return false;
    }
    // Creating a real file tests the folder in practice, read-only file systems included. The
    // process id and O_EXCL keep the probe from opening a file that is already there.
    std::string probe = path + "/.shiftfight-headless-" + std::to_string(::getpid());
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        why = reason(path, std::strerror(errno));
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

void outputFailed(const std::string& path) {
    ++failures;
    if (failedPaths->insert(path).second)
        std::fprintf(stderr, "shiftfight-headless: %s was not completely written\n", path.c_str());
}

int outputFailures() {
    return failures;
}

// On false, text can hold the part read before the failure, so it is only for use after true.
bool readScriptFile(const std::string& path, std::string& text, std::string& why) {
    text.clear();
    // O_NONBLOCK keeps a pipe without a writer from blocking before the regular-file test can
    // refuse it.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        why = "cannot read the key script " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st;
    // Asks the open descriptor, not the path, so the file tested is the one read.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!ok) {
        why = "the key script " + path + " is not a regular file";
    } else if (st.st_size > MaxScriptBytes) {
        ok = false;
        why = "the key script " + path + " is larger than 16 MB";
    }
    char buffer[65536];
    while (ok) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ok = false;
            why = "cannot read the key script " + path + ": " + std::strerror(errno);
        }
        // Zero is the end of the file and leaves ok true; an error has already cleared it.
        if (got <= 0)
            break;
        // The limit is tested again because the file may grow after fstat; exactly 16777216 bytes
        // still pass.
        if (text.size() + size_t(got) > size_t(MaxScriptBytes)) {
            ok = false;
            why = "the key script " + path + " is larger than 16 MB";
            break;
        }
        text.append(buffer, size_t(got));
    }
    ::close(fd);
    return ok;
}

} // namespace headless
