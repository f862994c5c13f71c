// settings_file.cpp — reading and writing shiftfight.ini.
//
// The file is read through the port's bounded, non-blocking read of regular files (anything else
// under its name is refused, never waited on), and replaced whole: a temporary of a unique name
// beside it, synced, renamed over it. Two games can run at once, so a save takes
// shiftfight.ini.lock, reads the file as it now is and writes into it only the settings this game
// changed since it last read or wrote the file: each game keeps the other's changes. A malformed
// file is kept as shiftfight.ini.bad, reported once on standard error and replaced by the
// defaults.
#include "platform/port/settings_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/host/host_file.h"
#include "platform/host/host_folders.h"

namespace {

constexpr size_t MaxPath = 4096;
// How long a save waits for another game's save to end, in tries a millisecond apart: far longer
// than a save takes, and short enough that a lock held for ever only costs this save.
constexpr int LockTries = 2000;

struct Store {
    port::Settings current;
    port::Settings written; // what the file held when this game last read or wrote it
    bool fileCurrent;       // the file held written then (false: no file yet, or a bad one)
    bool loaded;
    bool refused; // the file is not one to read or replace: the defaults, never saved
    bool writeFailed;
    char path[MaxPath];
    bool pathChosen;
};

Store store;

bool choosePath() {
    if (store.pathChosen)
        return store.path[0] != 0;
    store.pathChosen = true;
    std::string folder = host::xdgFolder("XDG_CONFIG_HOME", ".config");
    int n = -1;
    if (!folder.empty())
        n = std::snprintf(store.path, sizeof store.path, "%s/shiftfight.ini", folder.c_str());
    if (n < 0 || size_t(n) >= sizeof store.path)
        store.path[0] = 0; // nowhere to keep them: the defaults, not saved
    return store.path[0] != 0;
}

// Makes every folder above the file.
bool makeParents(const char* path) {
    std::string folder = path;
    size_t slash = folder.rfind('/');
    return slash == std::string::npos || host::makeFolders(folder.substr(0, slash));
}

// The lock beside the file, held while a save reads and replaces it (closing the descriptor
// lets it go). -1 when it cannot be had.
int takeLock(const char* path) {
    char name[MaxPath + 8];
    std::snprintf(name, sizeof name, "%s.lock", path);
    int fd = ::open(name, O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    for (int i = 0; i < LockTries; ++i) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return fd;
        if (errno != EWOULDBLOCK && errno != EINTR)
            break;
        timespec pause{0, 1000000};
        ::nanosleep(&pause, nullptr);
    }
    ::close(fd);
    return -1;
}

enum class FileState { Good, Missing, Malformed, Refused };

// The file as it is now, in out (the defaults unless Good); problem says what is wrong with a
// malformed or refused one.
FileState readFile(const char* path, port::Settings& out, char* problem, size_t problemSize) {
    out = port::defaultSettings();
    std::string text;
    host::ReadResult result = host::readRegularFile(path, port::MaxSettingsBytes, text);
    switch (result) {
    case host::ReadResult::Ok:
        break;
    case host::ReadResult::Missing:
        return FileState::Missing;
    case host::ReadResult::TooLarge:
        std::snprintf(problem, problemSize, "longer than %zu bytes", port::MaxSettingsBytes);
        return FileState::Malformed;
    case host::ReadResult::NotRegular:
    case host::ReadResult::Failed:
        std::snprintf(problem, problemSize, "%s", host::readResultText(result));
        return FileState::Refused;
    }
    if (text.find('\0') != std::string::npos) {
        std::snprintf(problem, problemSize, "not a text file");
        return FileState::Malformed;
    }
    if (!port::parseSettings(text.data(), text.size(), out, problem, problemSize))
        return FileState::Malformed;
    return FileState::Good;
}

// Something that is not a regular file stands under the file's name: said once, and from then on
// nothing is written over it.
void refuse(const char* problem) {
    if (!store.refused) {
        std::fprintf(stderr, "shiftfight: %s: %s; the defaults are used and not saved\n",
                     store.path, problem);
    }
    store.refused = true;
}

// Keeps a malformed file beside as shiftfight.ini.bad and says so.
void setAside(const char* problem) {
    char kept[MaxPath + 8];
    std::snprintf(kept, sizeof kept, "%s.bad", store.path);
    bool moved = std::rename(store.path, kept) == 0;
    std::fprintf(stderr, "shiftfight: %s: %s; %s, and the defaults are used\n", store.path, problem,
                 moved ? "kept as shiftfight.ini.bad" : "it could not be kept");
}

bool writeFile(const char* path, const port::Settings& settings) {
    char text[port::MaxSettingsBytes];
    size_t length = port::formatSettings(settings, text, sizeof text);
    return length > 0 && host::replaceFile(path, text, length);
}

// Under the lock: the file as it is now, with this game's changes put into it, written back.
// The settings in use then take the other game's changes too.
bool saveUnderLock() {
    if (!makeParents(store.path))
        return false;
    int lock = takeLock(store.path);
    if (lock < 0)
        return false;
    port::Settings theirs;
    char problem[160] = "";
    FileState state = readFile(store.path, theirs, problem, sizeof problem);
    bool ok = false;
    if (state == FileState::Refused) {
        refuse(problem);
    } else {
        if (state == FileState::Malformed)
            setAside(problem);
        port::Settings merged = port::mergeSettings(store.written, store.current, theirs);
        bool needed = state != FileState::Good || !port::sameSettings(merged, theirs);
        ok = !needed || writeFile(store.path, merged);
        if (ok) {
            store.current = store.written = merged;
            store.fileCurrent = true;
        }
    }
    ::close(lock);
    return ok;
}

} // namespace

namespace port {

Settings& fileSettings() {
    return store.current;
}

const SettingsStore& settingsFile() {
    static const SettingsStore file = {[] {
                                           loadSettingsFile();
                                           return store.current;
                                       },
                                       [](const Settings& settings) {
                                           store.current = settings;
                                           saveSettingsFile();
                                           return store.current;
                                       }};
    return file;
}

void useSettingsFile(const char* path) {
    store = Store{};
    std::snprintf(store.path, sizeof store.path, "%s", path);
    store.pathChosen = true;
}

void loadSettingsFile() {
    if (store.loaded)
        return;
    store.loaded = true;
    store.current = store.written = defaultSettings();
    if (!choosePath())
        return;
    Settings got;
    char problem[160] = "";
    switch (readFile(store.path, got, problem, sizeof problem)) {
    case FileState::Good:
        store.current = store.written = got;
        store.fileCurrent = true;
        return;
    case FileState::Missing:
        return; // no file yet: the defaults, written when one changes
    case FileState::Refused:
        refuse(problem);
        return;
    case FileState::Malformed:
        break;
    }
    // Set aside and replaced by the defaults under the lock, where it is read again: another
    // game may have just put a good file in its place, which is then kept.
    saveSettingsFile();
}

void saveSettingsFile() {
    bool same = store.fileCurrent && sameSettings(store.current, store.written);
    if (store.refused || !choosePath() || same)
        return;
    if (saveUnderLock())
        return;
    if (!store.writeFailed && !store.refused)
        std::fprintf(stderr, "shiftfight: cannot write the settings to %s\n", store.path);
    store.writeFailed = true;
}

} // namespace port
