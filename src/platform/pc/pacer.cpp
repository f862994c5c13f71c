// pacer.cpp — the virtual clock paced to the wall clock. The anchor is one signed offset,
// virtual minus wall, kept atomic because the audio thread reads it.
#include "platform/pc/pacer.h"

#include <atomic>

#include "platform/pc/machine.h"

namespace {

struct Pacer {
    pc::PacerHost host{};
    std::atomic<int64_t> offset{0};
    bool held = false;
    uint64_t stalls = 0;
};

Pacer pacer;

uint64_t virtualAt(uint64_t wall) {
    int64_t v = int64_t(wall) + pacer.offset.load(std::memory_order_relaxed);
    return v < 0 ? 0 : uint64_t(v);
}

} // namespace

namespace pc {

void pacerStart(const PacerHost& host, uint64_t virtualNow) {
    pacer.host = host;
    pacer.held = false;
    pacer.stalls = 0;
    pacer.offset.store(int64_t(virtualNow) - int64_t(host.wallMicros()));
}

uint64_t pacedWait(uint64_t now, uint64_t t) {
    for (;;) {
        uint64_t wall = pacer.host.wallMicros();
        if (pacer.held) {
            pacer.host.waitForInput(10000);
            if (hostInputPending())
                return now + 1;
            continue;
        }
        if (hostInputPending()) {
            // Input arrived while the game waited: it enters at the moment the wall clock shows.
            uint64_t v = virtualAt(wall);
            if (v < now + 1)
                v = now + 1;
            return v < t ? v : t;
        }
        uint64_t due = uint64_t(int64_t(t) - pacer.offset.load(std::memory_order_relaxed));
        if (due <= wall + PacerAheadMicros) {
            if (wall > due + PacerStallMicros) {
                // The game was stopped from outside: the missed time is not made up.
                pacer.offset.store(int64_t(t) - int64_t(wall));
                ++pacer.stalls;
            }
            return t;
        }
        pacer.host.waitForInput(due - wall);
    }
}

uint64_t pacerVirtualNow() {
    if (!pacer.host.wallMicros)
        return machineMicros();
    return virtualAt(pacer.host.wallMicros());
}

void pacerHold(bool held) {
    if (held == pacer.held)
        return;
    pacer.held = held;
    backendWaitsFreeUntil(0); // a clock let run by itself stops at the next wait
    if (!held) {
        // Resume exactly where the game stopped.
        pacer.offset.store(int64_t(machineMicros()) - int64_t(pacer.host.wallMicros()));
    }
}

uint64_t pacerFreeUntil(uint64_t reached) {
    if (pacer.held || !pacer.host.wallMicros)
        return 0;
    uint64_t free = virtualAt(pacer.host.wallMicros());
    return (free < reached ? free : reached) + PacerAheadMicros;
}

uint64_t pacerStalls() {
    return pacer.stalls;
}

} // namespace pc
