// main_sdl.cpp — shiftfight in a window: the game on the SDL backend, with the keyboard and the
// speaker's sound, on a virtual clock paced to the wall clock. It reads its six scene files from
// the current directory. Closing the window (or SIGINT, SIGTERM, SIGHUP) at any moment ends it in
// order, with exit status 0; a fatal "read error" or "no memory" closes the window first and ends
// with 10. Every session is written to a journal that replays it exactly.
//
//   shiftfight [--replay JOURNAL] [--trace FILE] [--no-journal]
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "game/flow.h"
#include "game/trace.h"
#include "platform/pc/journal.h"
#include "platform/pc/machine.h"
#include "platform/platform.h"
#include "platform/sdl/window.h"
#include "session/session_header.h"

namespace {

const char* const usageText =
    "usage: shiftfight [--replay JOURNAL] [--trace FILE] [--no-journal]\n";

const char* const helpText =
    "shiftfight: a duel of the two shift keys, in a window.\n"
    "usage: shiftfight [--replay JOURNAL] [--trace FILE] [--no-journal]\n"
    "\n"
    "Run it in the folder that holds the six scene files.\n"
    "  --replay JOURNAL  play a recorded session back at its own pace (Esc or closing the\n"
    "                    window stops it)\n"
    "  --trace FILE      JSON lines: every fight frame and every flow event, as\n"
    "                    shiftfight-headless --trace writes them\n"
    "  --no-journal      do not record this session\n"
    "  --version, --help\n"
    "\n"
    "Every session is recorded in $XDG_STATE_HOME/shiftfight/sessions/ (by default\n"
    "~/.local/state/shiftfight/sessions/; the newest 20 are kept). A journal replays the\n"
    "session exactly: shiftfight --replay JOURNAL, or shiftfight-headless --keys JOURNAL.\n";

FILE* traceFile = nullptr;

void writeTraceLine(const char* line) {
    std::fputs(line, traceFile);
    std::fputc('\n', traceFile);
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
    std::string replayPath, tracePath;
    bool journalOn = true;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(helpText, stdout);
            return 0;
        }
        if (arg == "--version") {
            std::printf("shiftfight %s\n", SHIFTFIGHT_VERSION);
            return 0;
        }
        if (arg == "--no-journal") {
            journalOn = false;
            continue;
        }
        if (arg != "--replay" && arg != "--trace")
            return usage("unknown option " + arg);
        if (i + 1 >= argc)
            return usage("missing value after " + arg);
        (arg == "--replay" ? replayPath : tracePath) = argv[++i];
    }

    window::Options& options = window::options();
    if (!replayPath.empty()) {
        std::ifstream in(replayPath);
        std::stringstream text;
        if (!in || !(text << in.rdbuf()))
            return usage("cannot read the journal " + replayPath);
        std::string error;
        if (!headless::parseKeyScript(text.str(), options.replay, error))
            return usage(replayPath + ": " + error);
        options.replaying = true;
        session::checkJournalHeader(text.str(), "shiftfight");
    }
    if (!tracePath.empty()) {
        traceFile = std::fopen(tracePath.c_str(), "w");
        if (!traceFile)
            return usage("cannot write the trace " + tracePath);
        traceHooks.writeLine = writeTraceLine;
        traceHooks.clockMicros = pc::machineMicros;
    }

    if (!platform::init())
        return 1; // no display to play on; the backend has said why on standard error
    bool journalling = false;
    if (journalOn && !options.replaying)
        journalling =
            !journal::start(journal::sessionsFolder(), session::journalHeader(SHIFTFIGHT_VERSION))
                 .empty();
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
