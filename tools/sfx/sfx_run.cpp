// sfx_run.cpp — the command line and the run shared by sfx and sfx-play.
#include "sfx_run.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/pc/machine.h"
#include "platform/platform.h"
#include "sound/music.h"
#include "sound/sound_effects.h"

namespace {

constexpr uint64_t TailMicros = 150000; // silence after the sound, for the tail to die away

void usage() {
    std::fputs("usage: sfx tune [--passes N] (OUT.wav | --play)\n"
               "       sfx effect N (OUT.wav | --play)       N from 1 to 13\n",
               stderr);
}

// The whole string must be a decimal number: an empty string or trailing characters fail, so "12x"
// is refused. A value too large for long comes back from strtol clamped to the limit of long and
// so fails the range test. On failure out keeps its old value.
bool parseNumber(const char* s, int lo, int hi, int& out) {
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    if (!*s || *end || v < lo || v > hi)
        return false;
    out = int(v);
    return true;
}

} // namespace

// The index i stands at the next unread word throughout. Fields are filled in as words are read,
// so after a false return r may be partly set.
bool parseSfxArgs(int argc, char** argv, SfxRequest& r) {
    int i = 1;
    if (i >= argc) {
        usage();
        return false;
    }
    if (std::strcmp(argv[i], "tune") == 0) {
        r.tune = true;
        ++i;
        if (i + 1 < argc && std::strcmp(argv[i], "--passes") == 0) {
            if (!parseNumber(argv[i + 1], 1, 1000, r.passes)) {
                std::fputs("sfx: --passes takes a number from 1 to 1000\n", stderr);
                return false;
            }
            i += 2;
        }
    } else if (std::strcmp(argv[i], "effect") == 0 && i + 1 < argc) {
        int n = 0;
        if (!parseNumber(argv[i + 1], 1, 13, n)) {
            std::fputs("sfx: the effects are numbered 1 to 13\n", stderr);
            return false;
        }
        r.effect = uint8_t(n);
        i += 2;
    } else {
        usage();
        return false;
    }
    // Exactly one word must remain, the destination; none left and extra words both end here.
    if (i + 1 != argc) {
        usage();
        return false;
    }
    if (std::strcmp(argv[i], "--play") == 0) {
        r.play = true;
    } else if (argv[i][0] == '\0' || argv[i][0] == '-') {
        // An empty name writes nothing, and a word such as --passes is a mistaken option.
        std::fprintf(stderr,
                     "sfx: '%s' is not a file name to write (for a name that begins "
                     "with '-', write ./%s)\n",
                     argv[i], argv[i]);
        usage();
        return false;
    } else {
        r.wavPath = argv[i];
    }
    return true;
}

uint64_t runSfx(const SfxRequest& r) {
    pc::reset();
    if (!platform::init())
        return 0;
    uint64_t soundEnd = 0;
    // Closing the window leaves the block by exception. That can happen during an effect or in the
    // tail, when no music is hooked, hence the test before stopMusic.
    try {
        if (r.tune) {
            startMusic(tuneFrequencies, tuneDurations);
            // One pass spans 260 ticks after the first, so one pass waits for tick 261 and three
            // for tick 781.
            platform::waitUntilMicros(platform::tickMicros(1 + 260ull * uint64_t(r.passes)));
            stopMusic();
        } else {
            platform::waitUntilMicros(platform::tickMicros(1)); // just after the first tick
            playSoundEffect(0, r.effect);
        }
        // Read before the tail, so a run that finishes normally does not count the silence.
        soundEnd = platform::nowMicros();
        platform::waitUntilMicros(soundEnd + TailMicros);
    } catch (const platform::ProgramExit&) {
        // The window was closed: stop where we are.
        if (musicHooked())
            stopMusic();
        soundEnd = platform::nowMicros();
    }
    platform::shutdown();
    return soundEnd;
}
