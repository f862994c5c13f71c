// sfx_run.h — what both sfx programs do: read the command line, then play the tune or one effect
// on whichever backend the program links.
#pragma once

#include <cstdint>
#include <string>

struct SfxRequest {
    bool tune = false;  // the tune, else one effect
    int passes = 1;     // of the tune
    uint8_t effect = 0; // 1 to 13
    bool play = false;  // --play instead of a file
    std::string wavPath;
};

// Reads "tune [--passes N] (OUT.wav | --play)" or "effect N (OUT.wav | --play)". On a mistake
// writes the usage to stderr and returns false.
bool parseSfxArgs(int argc, char** argv, SfxRequest& request);
// Runs the request from a freshly started machine: the tune from startMusic on (its first tick
// one tick period later) for its passes, or the effect started just after a tick; then a short
// silence. Returns the time the sound took, in microseconds, or 0 when the platform would not
// start. The window closing ends it early.
uint64_t runSfx(const SfxRequest& request);
