// headless.h — settings of the headless backend: a virtual clock, scripted key bytes and
// captures of what a player would see. The headless runner fills them before the game starts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace headless {

struct Snap {
    uint64_t micros;
    std::string path;
};

struct Options {
    uint64_t untilMicros = UINT64_MAX; // the window is closed at this virtual time
    std::vector<Snap> snaps;           // the presented picture at these times, as PNGs
    std::string framesDir;             // every presented picture that differs from the last
    // A machine without enough memory: every reserveMemory refuses (the runner's
    // --refuse-memory, and the tests of that machine).
    bool refuseMemory = false;
};

Options& options();

// Scripted key bytes, added in time order before the run; each reaches the keyboard controller
// at its time.
void addScriptByte(uint64_t micros, uint8_t byte);
// All scripted bytes have been delivered to the machine.
bool scriptUsedUp();

// Frames written to framesDir so far.
int framesWritten();

// Resets the backend's options, the script and the captures (tests run many programs in one
// process); the machine and its clock are reset by pc::reset.
void resetBackend();

// Sound capture, provided by the headless audio piece.
void audioOpen();
void audioClose();

} // namespace headless
