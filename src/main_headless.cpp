// main_headless.cpp — shiftfight on the headless backend: the same game on a virtual clock, with
// scripted keys, pictures, sound and a trace written to files, for tests and for anyone who wants
// to see or check a run without a display.
//
// Its options are in UsageLines and HelpText below, the one place they are written out.
//
// The exit status and standard output are the game's own; mistakes in the options, and outputs
// that cannot be written, are reported on standard error with status 2 before the run starts. A
// write that fails during the run ends it with status 3 (unless the game's own status is not 0),
// and SIGINT, SIGTERM or SIGHUP end it in order, every file finished, with 128 + the signal. A
// high score that could not be saved is said so on standard error; the status stays the game's.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "game/program.h"
#include "game/trace.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "platform/headless/headless_outputs.h"
#include "platform/headless/headless_script.h"
#include "platform/headless/headless_signals.h"
#include "platform/host/host_folders.h"
#include "platform/pc/machine.h"
#include "platform/platform.h"
#include "session/journal_read.h"
#include "session/session_header.h"

namespace {

// Once the key script is used up, a run that nothing else ends (a scene whose sequence never
// ends, say) is closed after this much more virtual time.
constexpr uint64_t IdleLimitMicros = 10ull * 60 * 1000000;

FILE* traceFile = nullptr;
std::string tracePath;

// A won fight's record that could not be saved is said so on standard error.
void tellScoreSaved(bool ok, const char* reason) {
    if (!ok)
        std::fprintf(stderr, "shiftfight-headless: the high score was not saved: %s\n", reason);
}

void writeTraceLine(const char* line) {
    if (std::fputs(line, traceFile) < 0 || std::fputc('\n', traceFile) == EOF)
        headless::outputFailed(tracePath);
}

// The usage lines, printed by --help and after every mistake in the options.
const char* const UsageLines =
    "usage: shiftfight-headless [--data DIR] [--keys SCRIPT] [--until MS]\n"
    "         [--snap MS:FILE.png]... [--frames DIR] [--wav FILE]\n"
    "         [--speaker-log FILE] [--trace FILE]\n";

// --help: a line on what the runner is, the usage lines, then this.
const char* const HelpText =
    "\n"
    "  --data DIR          run in DIR, where the six scene files are (default: here)\n"
    "  --keys SCRIPT       keys to press, one event a line: \"MS down KEY\", \"MS up KEY\",\n"
    "                      \"MS type KEY\" or \"MS byte HH\"; MS is virtual milliseconds\n"
    "                      (decimals allowed, a day at most), KEY a name such as space,\n"
    "                      lshift, rshift, alt, esc, enter, backspace, up, down, left, right,\n"
    "                      a..z, 0..9, alt+s; HH two hex digits; \"MS close window\" closes\n"
    "                      the window; # starts a comment (a regular file, 16 MB at most)\n"
    "  --until MS          close the window at MS (it also closes when the script is used up\n"
    "                      and the game waits for a key, and without --until ten minutes\n"
    "                      after the script's last event)\n"
    "  --snap MS:FILE.png  the picture shown at MS\n"
    "  --frames DIR        every picture that differs from the last, as DIR/NNNNNN-MS.png\n"
    "  --wav FILE          the speaker's sound (48 kHz, 16-bit, mono)\n"
    "  --speaker-log FILE  one line per write to the timer and speaker ports\n"
    "  --trace FILE        JSON lines: every fight frame and every flow event\n"
    "\n"
    "The exit status and standard output are the game's own; 2 for a mistake in the options\n"
    "or an output that cannot be written, 3 when a write failed during the run, 128 + N\n"
    "when signal N stopped it (the files are complete).\n";

int usage(const char* problem) {
    std::fprintf(stderr, "shiftfight-headless: %s\n", problem);
    std::fputs(UsageLines, stderr);
    return 2;
}

// Output paths are taken from where the runner was started, before it moves into DIR.
std::string fromStart(const std::string& path) {
    if (path.empty() || host::absolutePath(path))
        return path;
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd))
        return path;
    return std::string(cwd) + "/" + path;
}

} // namespace

int main(int argc, char** argv) {
    std::string dataDir, keysPath, wavPath, speakerLogPath;
    headless::Options& options = headless::options();
    bool untilGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--refuse-memory") { // for the tests of a machine without enough memory
            options.refuseMemory = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            std::fputs("shiftfight-headless: the game on a virtual clock, without a display.\n",
                       stdout);
            std::fputs(UsageLines, stdout);
            std::fputs(HelpText, stdout);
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
            uint64_t micros;
            if (!headless::parseMillis(value, micros)) {
                return usage("--until takes milliseconds (up to three decimals), at most "
                             "4611686018427387");
            }
            options.untilMicros = micros;
            untilGiven = true;
        } else if (arg == "--snap") {
            const char* colon = std::strchr(value, ':');
            uint64_t micros;
            if (!colon || !headless::parseMillis(std::string(value, colon), micros) || !colon[1])
                return usage("--snap takes MS:FILE.png");
            options.snaps.push_back({micros, fromStart(colon + 1)});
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

    // Without --until, the run is closed ten minutes after the script's last event at the latest.
    uint64_t lastKeyMicros = 0;
    session::KeyScript script;
    if (!keysPath.empty()) {
        std::string error;
        if (!session::readKeyScript(keysPath, script, error))
            return usage(error.c_str());
        for (const std::string& w : script.warnings) {
            std::fprintf(stderr, "shiftfight-headless: warning: %s: %s\n", keysPath.c_str(),
                         w.c_str());
        }
        if (!script.bytes.empty())
            lastKeyMicros = script.bytes.back().micros;
    }
    uint64_t idleLimit = lastKeyMicros + IdleLimitMicros;
    if (!untilGiven)
        options.untilMicros = idleLimit;
    if (!keysPath.empty()) {
        std::string error;
        if (!headless::loadKeyScript(script.text,
                                     error)) // a closed window's time may end it sooner
            return usage((keysPath + ": " + error).c_str());
    }

    // Every output is known to be writable before the run starts.
    std::string why;
    for (const headless::Snap& snap : options.snaps) {
        if (!headless::checkOutputFile(snap.path, why))
            return usage(("cannot write the snap " + why).c_str());
    }
    if (!options.framesDir.empty() && !headless::checkOutputFolder(options.framesDir, why))
        return usage(("cannot write frames into " + why).c_str());
    const std::string* files[3] = {&wavPath, &speakerLogPath, &tracePath};
    for (const std::string* file : files) {
        if (!file->empty() && !headless::checkOutputFile(*file, why))
            return usage(("cannot write " + why).c_str());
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
    session::checkJournalHeader(script.text, "shiftfight-headless"); // a window session's journal

    traceHooks.scoreSaved = tellScoreSaved;
    headless::catchStopSignals();
    if (!platform::init())
        return usage("the headless backend could not start");
    int status = runGame();
    platform::shutdown();
    if (traceFile && std::fclose(traceFile) != 0)
        headless::outputFailed(tracePath);
    if (!headless::audioCaptureOk()) {
        headless::outputFailed(speakerLogPath.empty() ? wavPath
                               : wavPath.empty()      ? speakerLogPath
                                                      : wavPath + " or " + speakerLogPath);
    }
    if (headless::stopSignal() != 0) {
        std::fprintf(stderr, "shiftfight-headless: stopped by signal %d; the run ended in order\n",
                     headless::stopSignal());
        return 128 + headless::stopSignal();
    }
    if (!untilGiven && options.untilMicros == idleLimit &&
        headless::virtualMicros() >= options.untilMicros) {
        std::fprintf(stderr,
                     "shiftfight-headless: nothing ended the run within ten minutes of virtual "
                     "time after the key script's last event; the window was closed at %llu ms\n",
                     (unsigned long long)(options.untilMicros / 1000));
    }
    if (headless::outputFailures() > 0 && status == 0)
        return 3;
    return status;
}
