// stale_temporaries.cpp — finds and removes abandoned install temporaries by name, kind and age.
#include "tools/slftool/stale_temporaries.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "common/scene_contract.h"

namespace {

constexpr time_t StaleSeconds = 60 * 60; // no install takes an hour to write its files
constexpr size_t RandomLetters = 6;      // mkstemp's XXXXXX

// The files a temporary may stand for: what installs and the launcher write in the folder.
bool isOurFile(const std::string& name) {
    for (const char* scene : contract::SceneFiles) {
        if (name == scene)
            return true;
    }
    return name == ".fin.slf.default-table" || name == ".installed-from";
}

bool allOf(const std::string& text, int (*test)(int)) {
    for (char c : text) {
        if (!test(static_cast<unsigned char>(c)))
            return false;
    }
    return !text.empty();
}

enum class Kind { NotOurs, WithWriter, Random };

// Which kind of temporary name entry is, and for WithWriter the writer's process number.
Kind kindOf(const std::string& entry, long& writer) {
    const std::string suffix = ".new";
    if (entry.size() < 1 + suffix.size() || entry[0] != '.' ||
        entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) != 0)
        return Kind::NotOurs;
    std::string middle = entry.substr(1, entry.size() - 1 - suffix.size()); // NAME.TAG
    size_t dot = middle.rfind('.');
    if (dot == std::string::npos || !isOurFile(middle.substr(0, dot)))
        return Kind::NotOurs;
    std::string tag = middle.substr(dot + 1);
    size_t dash = tag.find('-');
    if (dash != std::string::npos) {
        std::string pid = tag.substr(0, dash), attempt = tag.substr(dash + 1);
        if (!allOf(pid, isdigit) || !allOf(attempt, isdigit) || pid.size() > 9)
            return Kind::NotOurs;
        writer = std::strtol(pid.c_str(), nullptr, 10);
        return Kind::WithWriter;
    }
    return tag.size() == RandomLetters && allOf(tag, isalnum) ? Kind::Random : Kind::NotOurs;
}

bool running(long pid) {
    if (pid <= 0)
        return true; // not a process number: leave it to its age
    return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}

} // namespace

int removeStaleTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    int removed = 0;
    time_t now = std::time(nullptr);
    while (const dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        long writer = 0;
        Kind kind = kindOf(name, writer);
        if (kind == Kind::NotOurs || (kind == Kind::WithWriter && writer == long(::getpid())))
            continue;
        std::string path = folder + "/" + name;
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue; // a folder, a link or a device of that name is nobody's temporary
        bool old = now - st.st_mtime > StaleSeconds;
        bool abandoned = kind == Kind::WithWriter && !running(writer);
        if ((old || abandoned) && ::unlink(path.c_str()) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}
