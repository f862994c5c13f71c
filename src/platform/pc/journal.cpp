// journal.cpp — writes the session journal line by line, flushed at once, so that a session
// that ends badly still leaves everything up to its last key.
#include "platform/pc/journal.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <vector>

#include "platform/host/host_folders.h"
#include "platform/pc/machine.h"

namespace {

// A null file means nothing is being recorded: writeLine and finish both return at once on it.
struct Journal {
    FILE* file = nullptr;
    bool failed = false;
    bool quitWritten = false;
};

Journal journalState;

// Gives up on the journal for the rest of the session. The message appears once, since the flag
// stays set until start resets the state; with the file closed and null, later key bytes are
// dropped silently while the game plays on.
void failed(const char* what) {
    if (!journalState.failed)
        std::fprintf(stderr, "shiftfight: the session journal is not written (%s)\n", what);
    journalState.failed = true;
    if (journalState.file) {
        std::fclose(journalState.file);
        journalState.file = nullptr;
    }
}

void writeLine(const std::string& line) {
    if (!journalState.file)
        return;
    if (std::fputs(line.c_str(), journalState.file) < 0 || std::fflush(journalState.file) != 0)
        failed("a write failed");
}

// At 1234567 microseconds, byte 1Eh becomes the line "1234.567 byte 1E".
void onKeyByte(uint64_t micros, uint8_t byte) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X", byte);
    writeLine(journal::formatMillis(micros) + " byte " + hex + "\n");
}

// A stopped replay leaves no line; any other way of quitting is recorded with its time.
void onQuit(uint64_t micros, pc::QuitWay way) {
    if (way == pc::QuitWay::ReplayStopped)
        return;
    writeLine(journal::formatMillis(micros) + " close window\n");
    journalState.quitWritten = true;
}

// Keeps the newest journals: their names sort by start time.
void prune(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> names;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        // The length test comes first because size() - 5 would wrap round on a shorter name.
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".keys") == 0)
            names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    // Adding on the left avoids an unsigned subtraction that would wrap when there are few files.
    // With 20 kept and 22 names, indexes 0 and 1 are removed.
    for (size_t i = 0; i + journal::KeptSessions < names.size(); ++i)
        std::remove((folder + "/" + names[i]).c_str());
}

} // namespace

namespace journal {

// An empty state folder stays empty, so that start reports it instead of using "/sessions" at the
// root.
std::string sessionsFolder() {
    std::string state = host::xdgFolder("XDG_STATE_HOME", ".local/state");
    return state.empty() ? state : state + "/sessions";
}

std::string start(const std::string& folder, const std::string& header) {
    if (journalState.file)
        std::fclose(journalState.file);
    journalState = Journal{};
    if (folder.empty()) {
        failed("no home folder");
        return "";
    }
    if (!host::makeFolders(folder, 0700)) { // what was typed is nobody else's
        failed("cannot make its folder");
        return "";
    }
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    // UTC keeps the names in order when local clocks change.
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    std::string path;
    // The first try has no number, later ones end in -2 to -99; any error but an existing name
    // ends the search.
    for (int n = 1; n < 100 && !journalState.file; ++n) {
        path = folder + "/" + stamp + (n > 1 ? "-" + std::to_string(n) : "") + ".keys";
        // "x": never over a journal already there (two sessions started in one second).
        journalState.file = std::fopen(path.c_str(), "wx");
        if (!journalState.file && errno != EEXIST)
            break;
    }
    if (!journalState.file) {
        failed("cannot create it");
        return "";
    }
    writeLine(header);
    // Hooked up after the header, so no key line can precede it.
    pc::listenToInput({onKeyByte, onQuit});
    // The new journal already exists here and counts among those kept.
    prune(folder);
    // A failed header write has closed the file by now, so no path is returned.
    return journalState.failed ? "" : path;
}

void finish(uint64_t micros, const char* how) {
    if (!journalState.file)
        return;
    writeLine("# ended at " + formatMillis(micros) + ": " + how + "\n");
    pc::listenToInput({nullptr, nullptr});
    if (std::fclose(journalState.file) != 0)
        failed("closing it failed");
    journalState.file = nullptr;
}

std::string formatMillis(uint64_t micros) {
    char text[32];
    // The remainder is padded to three digits: 5 microseconds gives "0.005".
    std::snprintf(text, sizeof text, "%llu.%03u", static_cast<unsigned long long>(micros / 1000),
                  unsigned(micros % 1000));
    return text;
}

} // namespace journal
