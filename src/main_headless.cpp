// main_headless.cpp — shiftfight on the headless backend: the same game on a virtual clock, with
// scripted keys, pictures, sound and a trace written to files, for tests and for anyone who wants
// to see or check a run without a display.
//
//   shiftfight-headless [--data DIR] [--keys SCRIPT] [--until MS] [--snap MS:FILE.png]...
//                       [--frames DIR] [--wav FILE] [--speaker-log FILE] [--trace FILE]
//
// The exit status and standard output are the game's own; mistakes in the options are reported
// on standard error with status 2.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "game/program.h"
#include "game/trace.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "platform/headless/headless_script.h"
#include "platform/platform.h"
#include "session/session_header.h"

namespace {

FILE* traceFile = nullptr;

void writeTraceLine(const char* line) {
    std::fputs(line, traceFile);
    std::fputc('\n', traceFile);
}

const char* const helpText =
    "shiftfight-headless: the game on a virtual clock, without a display.\n"
    "usage: shiftfight-headless [--data DIR] [--keys SCRIPT] [--until MS]\n"
    "         [--snap MS:FILE.png]... [--frames DIR] [--wav FILE]\n"
    "         [--speaker-log FILE] [--trace FILE]\n"
    "\n"
    "  --data DIR          run in DIR, where the six scene files are (default: here)\n"
    "  --keys SCRIPT       keys to press, one event a line: \"MS down KEY\", \"MS up KEY\",\n"
    "                      \"MS type KEY\" or \"MS byte HH\"; MS is virtual milliseconds\n"
    "                      (decimals allowed), KEY a name such as space, lshift, rshift, alt,\n"
    "                      esc, enter, backspace, up, down, left, right, a..z, 0..9, alt+s;\n"
    "                      # starts a comment\n"
    "  --until MS          close the window at MS (it also closes when the script is used up\n"
    "                      and the game waits for a key)\n"
    "  --snap MS:FILE.png  the picture shown at MS\n"
    "  --frames DIR        every picture that differs from the last, as DIR/NNNNNN-MS.png\n"
    "  --wav FILE          the speaker's sound (48 kHz, 16-bit, mono)\n"
    "  --speaker-log FILE  one line per write to the timer and speaker ports\n"
    "  --trace FILE        JSON lines: every fight frame and every flow event\n"
    "\n"
    "The exit status and standard output are the game's own.\n";

int usage(const char* problem) {
    std::fprintf(stderr,
                 "shiftfight-headless: %s\n"
                 "usage: shiftfight-headless [--data DIR] [--keys SCRIPT] [--until MS]\n"
                 "         [--snap MS:FILE.png]... [--frames DIR] [--wav FILE]\n"
                 "         [--speaker-log FILE] [--trace FILE]\n",
                 problem);
    return 2;
}

// Output paths are taken from where the runner was started, before it moves into DIR.
std::string fromStart(const std::string& path) {
    if (path.empty() || path[0] == '/')
        return path;
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd))
        return path;
    return std::string(cwd) + "/" + path;
}

bool parseMillis(const char* text, uint64_t& ms) {
    char* end = nullptr;
    errno = 0;
    unsigned long long v = std::strtoull(text, &end, 10);
    if (errno != 0 || end == text || *end != 0 || text[0] == '-')
        return false;
    ms = v;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::string dataDir, keysPath, keysText, tracePath, wavPath, speakerLogPath;
    headless::Options& options = headless::options();
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--refuse-memory") { // for the tests of a machine without enough memory
            platform::refuseMemory = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            std::fputs(helpText, stdout);
            return 0;
        }
        if (i + 1 >= argc)
            return usage(("missing value after " + arg).c_str());
        const char* value = argv[++i];
        if (arg == "--data") {
            dataDir = value;
        } else if (arg == "--keys") {
            keysPath = value;
        } else if (arg == "--until") {
            uint64_t ms;
            if (!parseMillis(value, ms))
                return usage("--until takes milliseconds");
            options.untilMicros = ms * 1000;
        } else if (arg == "--snap") {
            const char* colon = std::strchr(value, ':');
            uint64_t ms;
            if (!colon || !parseMillis(std::string(value, colon).c_str(), ms) || !colon[1])
                return usage("--snap takes MS:FILE.png");
            options.snaps.push_back({ms * 1000, fromStart(colon + 1)});
        } else if (arg == "--frames") {
            options.framesDir = fromStart(value);
        } else if (arg == "--wav") {
            wavPath = fromStart(value);
        } else if (arg == "--speaker-log") {
            speakerLogPath = fromStart(value);
        } else if (arg == "--trace") {
            tracePath = fromStart(value);
        } else {
            return usage(("unknown option " + arg).c_str());
        }
    }

    if (!keysPath.empty()) {
        std::ifstream in(keysPath);
        if (!in)
            return usage(("cannot read the key script " + keysPath).c_str());
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        if (!headless::loadKeyScript(text.str(), error))
            return usage((keysPath + ": " + error).c_str());
        keysText = text.str();
    }
    headless::setWavPath(wavPath);
    headless::setSpeakerLogPath(speakerLogPath);
    if (!tracePath.empty()) {
        traceFile = std::fopen(tracePath.c_str(), "w");
        if (!traceFile)
            return usage(("cannot write the trace " + tracePath).c_str());
        traceHooks.writeLine = writeTraceLine;
        traceHooks.clockMicros = headless::virtualMicros;
    }
    if (!dataDir.empty() && chdir(dataDir.c_str()) != 0)
        return usage(("cannot enter " + dataDir).c_str());
    session::checkJournalHeader(keysText, "shiftfight-headless"); // a window session's journal

    if (!platform::init())
        return usage("the headless backend could not start");
    int status = runGame();
    platform::shutdown();
    if (traceFile && std::fclose(traceFile) != 0)
        std::fprintf(stderr, "shiftfight-headless: the trace was not completely written\n");
    if (!headless::audioCaptureOk())
        std::fprintf(stderr, "shiftfight-headless: the sound capture was not completely written\n");
    return status;
}
