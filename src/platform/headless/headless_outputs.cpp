// headless_outputs.cpp — checks of the runner's outputs.
#include "platform/headless/headless_outputs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

namespace {

int failures = 0;
std::set<std::string>* failedPaths = new std::set<std::string>; // lives for the process

std::string reason(const std::string& path, const char* what) {
    return path + ": " + what;
}

} // namespace

namespace headless {

bool checkOutputFile(const std::string& path, std::string& why) {
    struct stat st;
    // Taken before the open below, whose O_CREAT would make a missing file look as if it had been
    // there all along.
    bool existed = ::stat(path.c_str(), &st) == 0;
    if (existed && S_ISDIR(st.st_mode)) {
        why = reason(path, "is a folder");
        return false;
    }
    // Without O_TRUNC an existing file keeps its contents through the check. O_NONBLOCK makes a
    // FIFO with no reader fail at once instead of hanging here.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        why = reason(path, std::strerror(errno));
        return false;
    }
    ::close(fd);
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
    std::string probe = path + "/.shiftfight-headless-" + std::to_string(::getpid());
    // O_EXCL refuses a name already in use, so the unlink below removes just the file made here;
    // the process id keeps runs side by side from colliding.
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        why = reason(path, std::strerror(errno));
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

// The count rises on every call, the message comes once per path: three failures on one file add 3
// and print one line.
void outputFailed(const std::string& path) {
    ++failures;
    if (failedPaths->insert(path).second)
        std::fprintf(stderr, "shiftfight-headless: %s was not completely written\n", path.c_str());
}

int outputFailures() {
    return failures;
}

} // namespace headless
