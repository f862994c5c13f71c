// journal_write.cpp — writes the session journal line by line, each line with one write of its own,
// so that a session that ends badly still leaves everything up to its last key, and a line the disk
// took only part of is cut away again: the journal always ends at a line end.
#include "session/journal_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <vector>

#include "platform/host/host_file.h"
#include "platform/host/host_folders.h"
#include "platform/pc/machine.h"
#include "session/journal_format.h"

namespace {

struct Journal {
    int fd = -1;
    off_t length = 0; // what was written whole
    bool failed = false;
};

Journal journalState;

void closeJournal() {
    if (journalState.fd >= 0)
        ::close(journalState.fd);
    journalState.fd = -1;
}

void failed(const char* what) {
    if (!journalState.failed) {
        std::fprintf(stderr, "shiftfight: the session journal %s (%s)\n",
                     journalState.fd >= 0 ? "stops here" : "is not written", what);
    }
    journalState.failed = true;
    closeJournal();
}

// One write of the whole line. A write the disk took only part of is cut back to the line before,
// and the journal ends there.
bool writeLine(const std::string& line) {
    if (journalState.fd < 0)
        return false;
    ssize_t put;
    do {
        put = ::write(journalState.fd, line.data(), line.size());
    } while (put < 0 && errno == EINTR);
    if (put == ssize_t(line.size())) {
        journalState.length += off_t(put);
        return true;
    }
    if (put > 0 && ::ftruncate(journalState.fd, journalState.length) != 0)
        failed("a line was written in part and could not be taken back");
    failed("a write failed");
    return false;
}

void onKeyByte(uint64_t micros, uint8_t byte) {
    if (micros > session::MaxEventMicros) {
        failed("the session has gone on for more than a day");
        return;
    }
    writeLine(session::keyByteLine(micros, byte));
}

void onQuit(uint64_t micros, pc::QuitWay way) {
    if (way == pc::QuitWay::ReplayStopped)
        return;
    if (micros > session::MaxEventMicros) {
        failed("the session has gone on for more than a day");
        return;
    }
    writeLine(session::closeWindowLine(micros));
}

bool allDigits(const std::string& s, size_t from, size_t n) {
    if (from + n > s.size())
        return false;
    for (size_t i = from; i < from + n; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
    }
    return true;
}

// A name start() gives: "YYYYMMDD-HHMMSS.keys", or with "-N" before ".keys" (N up to 99).
bool journalName(const std::string& name) {
    if (!allDigits(name, 0, 8) || name.size() < 20 || name[8] != '-' || !allDigits(name, 9, 6))
        return false;
    std::string rest = name.substr(15);
    if (rest == ".keys")
        return true;
    if (rest.size() < 7 || rest.size() > 8 || rest[0] != '-') // "-N.keys" or "-NN.keys"
        return false;
    size_t digits = rest.size() - 6;
    return allDigits(rest, 1, digits) && rest.compare(1 + digits, std::string::npos, ".keys") == 0;
}

// Whether the file begins with the title line this program gives its journals.
bool startsAsJournal(const std::string& path) {
    int fd = host::openRegular(path.c_str(), O_RDONLY | O_NOFOLLOW);
    if (fd < 0)
        return false;
    char head[256];
    ssize_t got = ::read(fd, head, sizeof head);
    ::close(fd);
    std::string version;
    return got > 0 && session::journalVersion(std::string(head, size_t(got)), version);
}

struct Found {
    std::string name;
    struct timespec modified;
};

// Makes room for a new journal: of the files this program wrote there (its names, its title line,
// regular files only; never anything else), keeps the keep last written, by their times on disk
// (a clock set back gives names and header times that do not sort).
void prune(const std::string& folder, size_t keep) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<Found> found;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (!journalName(name))
            continue;
        std::string path = folder + "/" + name;
        struct timespec modified;
        if (!host::modifiedTime(path.c_str(), modified) || !startsAsJournal(path))
            continue;
        found.push_back({name, modified});
    }
    ::closedir(dir);
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        if (a.modified.tv_sec != b.modified.tv_sec)
            return a.modified.tv_sec < b.modified.tv_sec;
        if (a.modified.tv_nsec != b.modified.tv_nsec)
            return a.modified.tv_nsec < b.modified.tv_nsec;
        return a.name < b.name;
    });
    for (size_t i = 0; i + keep < found.size(); ++i)
        ::unlink((folder + "/" + found[i].name).c_str()); // never a folder, and a link only itself
}

} // namespace

namespace journal {

std::string sessionsFolder() {
    std::string state = host::xdgFolder("XDG_STATE_HOME", ".local/state");
    return state.empty() ? state : state + "/sessions";
}

std::string start(const std::string& folder, const std::string& header) {
    closeJournal();
    journalState = Journal{};
    if (folder.empty()) {
        failed("no home folder");
        return "";
    }
    if (!host::makeFolders(folder, 0700)) { // what was typed is nobody else's
        failed("cannot make its folder");
        return "";
    }
    prune(folder, size_t(KeptSessions - 1)); // with this one, KeptSessions
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    std::string path;
    for (int n = 1; n < 100 && journalState.fd < 0; ++n) {
        path = folder + "/" + stamp + (n > 1 ? "-" + std::to_string(n) : "") + ".keys";
        // O_EXCL: never over a journal already there (two sessions started in one second).
        journalState.fd =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
        if (journalState.fd < 0 && errno != EEXIST)
            break;
    }
    if (journalState.fd < 0) {
        failed("cannot create it");
        return "";
    }
    if (!writeLine(header)) {
        ::unlink(path.c_str()); // nothing of it could be kept
        return "";
    }
    pc::listenToInput({onKeyByte, onQuit});
    return path;
}

void finish(uint64_t micros, const char* how) {
    pc::listenToInput({nullptr, nullptr});
    if (journalState.fd < 0)
        return;
    if (!writeLine("# ended at " + formatMillis(micros) + ": " + how + "\n"))
        return;
    if (::close(journalState.fd) != 0) {
        std::fprintf(stderr, "shiftfight: the session journal may not be whole (closing it "
                             "failed)\n");
        journalState.failed = true;
    }
    journalState.fd = -1;
}

std::string formatMillis(uint64_t micros) {
    return session::formatMillis(micros);
}

} // namespace journal
