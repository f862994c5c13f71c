// pacer.h — keeps the machine's virtual clock in step with the wall clock, for backends that a
// person watches (the window, the page).
//
// The virtual clock still moves only when the game waits. A wait for a moment that the wall
// clock has not reached yet waits for host input with a timeout, never spinning; a wait for a
// moment already past returns at once, so a game that fell behind catches up, and the effects'
// 20 µs steps run in short bursts between real waits. The clock may run up to a millisecond ahead
// of the wall clock. After a long stall (a dragged window, a stopped process) the pacer moves its
// anchor instead of racing through the missed time. While held (a pause), waits do not return.
#pragma once

#include <cstdint>

namespace pc {

// What a backend gives the pacer.
struct PacerHost {
    // A monotonic wall clock in microseconds.
    uint64_t (*wallMicros)();
    // Waits at most timeout microseconds (0: just looks) for host input, feeding what arrives to
    // the machine (hostKeyByte, hostQuit). May return early.
    void (*waitForInput)(uint64_t timeoutMicros);
};

constexpr uint64_t PacerAheadMicros = 1000;   // how far the virtual clock may run ahead
constexpr uint64_t PacerStallMicros = 100000; // behind by more than this: move the anchor

void pacerStart(const PacerHost& host, uint64_t virtualNow);
// The body of backend::waitUntil for a paced backend.
uint64_t pacedWait(uint64_t now, uint64_t t);
// The virtual time that corresponds to the wall clock now; safe on any thread (the audio
// callback places its samples with it).
uint64_t pacerVirtualNow();
// Holds the clock (a pause): waits take host input but do not let virtual time pass. Letting go
// moves the anchor, so the game resumes where it stopped.
void pacerHold(bool held);
// After a wait that reached `reached`: the virtual time before which pacedWait would return at
// once (the clock running no further ahead of the wall clock than it may, and at most
// PacerAheadMicros of the game's own when it is catching up), 0 while held. A backend lets the
// machine's clock run by itself until then (backendWaitsFreeUntil) instead of asking at every
// short wait.
uint64_t pacerFreeUntil(uint64_t reached);
// Stalls that moved the anchor, for the tools to report.
uint64_t pacerStalls();

} // namespace pc
