// main_sdl.cpp — shiftfight in a window: the game on the SDL backend, with the keyboard and the
// speaker's sound, on a virtual clock paced to the wall clock. host::launch answers --help and
// --version and picks the folder the six scene files are read from. Closing the window (or
// SIGINT, SIGTERM, SIGHUP) at any moment ends it in order, with exit status 0; a fatal
// "read error" or "no memory" closes the window first and ends with 10. Every session is written
// to a journal that replays it exactly. A high score that could not be saved is said so on
// standard error and over the picture.
//
//   shiftfight [--replay JOURNAL] [--trace FILE] [--no-journal]
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "game/program.h"
#include "game/trace.h"
#include "platform/host/launch.h"
#include "platform/pc/machine.h"
#include "platform/platform.h"
#include "platform/port/port.h"
#include "platform/sdl/window.h"
#include "session/journal_read.h"
#include "session/journal_write.h"
#include "session/session_header.h"

namespace {

const char* const usageText =
    "usage: shiftfight [--replay JOURNAL] [--trace FILE] [--no-journal]\n";

FILE* traceFile = nullptr;

void writeTraceLine(const char* line) {
    std::fputs(line, traceFile);
    std::fputc('\n', traceFile);
}

// The trace goes to a regular file (made, or emptied) or to a FIFO a reader holds open. The open
// never waits: a FIFO nobody reads is refused at once (ENXIO) rather than holding the game before
// its window is up; once open, writes wait for the reader as a pipe's do.
FILE* openTrace(const std::string& path, std::string& why) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        why = errno == ENXIO ? "a FIFO nobody reads" : std::strerror(errno);
        return nullptr;
    }
    struct stat st;
    bool usable = ::fstat(fd, &st) == 0 && (S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode));
    if (!usable) {
        why = "not a regular file or a FIFO";
    } else if (S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0) {
        why = std::strerror(errno);
        usable = false;
    }
    int flags = ::fcntl(fd, F_GETFL);
    FILE* f = usable && flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0
                  ? ::fdopen(fd, "w")
                  : nullptr;
    if (!f) {
        if (why.empty())
            why = std::strerror(errno);
        ::close(fd);
    }
    return f;
}

int usage(const std::string& problem) {
    std::fprintf(stderr, "shiftfight: %s\n%s", problem.c_str(), usageText);
    return 2;
}

// How a session ended, for the journal's last line.
const char* howItEnded(int status) {
    switch (pc::quitWay()) {
    case pc::QuitWay::WindowClosed:
        return "the window was closed";
    case pc::QuitWay::Signal:
        return "a signal asked the game to end";
    case pc::QuitWay::ReplayStopped:
        return "the replay was stopped";
    case pc::QuitWay::None:
        break;
    }
    if (status == 10)
        return "a fatal error";
    return pc::lastMakeCode() == 0x01 ? "Esc" : "an answer";
}

} // namespace

int main(int argc, char** argv) {
    // The session's own options; the rest go to the launcher. Paths are taken before the
    // launcher may move into the data folder.
    std::string replayPath, tracePath;
    bool journalOn = true;
    std::vector<char*> rest = {argv[0]};
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--no-journal") {
            journalOn = false;
        } else if (arg == "--replay" || arg == "--trace") {
            if (i + 1 >= argc)
                return usage("missing value after " + arg);
            (arg == "--replay" ? replayPath : tracePath) = argv[++i];
        } else {
            rest.push_back(argv[i]);
        }
    }
    std::string journalText;
    window::Options& options = window::options();
    if (!replayPath.empty()) {
        // The runner's reader, limits and warnings: a journal replays alike in both.
        session::KeyScript script;
        std::string error;
        if (!session::readKeyScript(replayPath, script, error))
            return usage(error);
        for (const std::string& w : script.warnings)
            std::fprintf(stderr, "shiftfight: warning: %s: %s\n", replayPath.c_str(), w.c_str());
        options.replay = std::move(script.bytes);
        options.replaying = true;
        journalText = std::move(script.text);
    }
    if (!tracePath.empty()) {
        std::string why;
        traceFile = openTrace(tracePath, why);
        if (!traceFile)
            return usage("cannot write the trace " + tracePath + ": " + why);
        traceHooks.writeLine = writeTraceLine;
        traceHooks.clockMicros = pc::machineMicros;
    }

    if (int status = host::launch(int(rest.size()), rest.data()); status >= 0)
        return status;
    traceHooks.scoreSaved = port::tellScoreSaved; // a record that was not kept is said so
    if (options.replaying)
        session::checkJournalHeader(journalText, "shiftfight");
    if (!platform::init())
        return 1; // no display to play on; the backend has said why on standard error
    bool journalling = false;
    if (journalOn && !options.replaying) {
        journalling =
            !journal::start(journal::sessionsFolder(), session::journalHeader(SHIFTFIGHT_VERSION))
                 .empty();
    }
    int status = runGame();
    if (journalling)
        journal::finish(pc::machineMicros(), howItEnded(status));
    platform::shutdown();
    if (traceFile && std::fclose(traceFile) != 0) {
        std::fprintf(stderr, "shiftfight: the trace was not completely written\n");
        if (status == 0)
            status = 1;
    }
    return status;
}
