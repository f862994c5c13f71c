// machine.cpp — the cooperative virtual PC: vectors, ticks, key bytes, video state and ports.
//
// There is one thread. Every platform call that reads time or keys, waits or presents services
// the machine first: it runs the user tick vector for every timer tick that fell due and the
// keyboard vector for every queued key byte, in time order, and presents the screen at every
// display refresh that passed.
#include "platform/pc/machine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/pc/speaker.h"

namespace {

constexpr int KeyQueueSize = 256;
constexpr uint64_t RetraceMicros = 450; // length of the vertical retrace pulse, about 6 lines

struct KeyEvent {
    uint64_t micros;
    uint8_t byte;
};

void biosTickHandler() {} // the BIOS's own 1Ch handler does nothing but return

struct Machine {
    pc::VideoState video;
    platform::InterruptHandler vectors[256];
    uint32_t biosTicks;   // ticks delivered so far
    uint64_t nextRefresh; // index of the next refresh to present
    KeyEvent keys[KeyQueueSize];
    int keyHead, keyCount;
    uint8_t port60;
    bool interruptsOn;
    bool inService;
    bool quit;
    bool quitThrown;
    uint64_t delivered;
};

Machine machine;

void resetMachine() {
    std::memset(&machine, 0, sizeof machine);
    machine.video.mode = 3;
    machine.vectors[platform::UserTickVector] = biosTickHandler;
    machine.vectors[platform::KeyboardVector] = pc::biosKeyboardHandler;
    machine.interruptsOn = true;
    machine.nextRefresh = 1;
}

struct ResetAtStart {
    ResetAtStart() { resetMachine(); }
} resetAtStart;

void deliverTick() {
    ++machine.biosTicks;
    ++machine.delivered;
    if (machine.vectors[platform::UserTickVector])
        machine.vectors[platform::UserTickVector]();
}

void deliverKey() {
    machine.port60 = machine.keys[machine.keyHead].byte;
    machine.keyHead = (machine.keyHead + 1) % KeyQueueSize;
    --machine.keyCount;
    ++machine.delivered;
    if (machine.vectors[platform::KeyboardVector])
        machine.vectors[platform::KeyboardVector]();
}

// The refresh whose retrace began last, at or before `now`.
uint64_t refreshAt(uint64_t now) {
    uint64_t n = now * 70 / 1000000;
    while (platform::refreshMicros(n + 1) <= now)
        ++n;
    while (n > 0 && platform::refreshMicros(n) > now)
        --n;
    return n;
}

uint64_t nextTickTime() {
    return platform::tickMicros(uint64_t(machine.biosTicks) + 1);
}

// The earliest moment at which something is due: a tick, a refresh, or a queued key.
// While interrupts are off, due ticks and keys wait, so only the refresh counts.
uint64_t nextEventTime() {
    uint64_t t = platform::refreshMicros(machine.nextRefresh);
    if (!machine.interruptsOn)
        return t;
    if (nextTickTime() < t)
        t = nextTickTime();
    if (machine.keyCount > 0 && machine.keys[machine.keyHead].micros < t)
        t = machine.keys[machine.keyHead].micros;
    return t;
}

} // namespace

namespace pc {

const VideoState& video() {
    return machine.video;
}

void pushKeyByte(uint64_t micros, uint8_t byte) {
    if (machine.keyCount > 0) {
        int last = (machine.keyHead + machine.keyCount - 1) % KeyQueueSize;
        if (micros < machine.keys[last].micros)
            micros = machine.keys[last].micros;
    }
    if (machine.keyCount == KeyQueueSize) {
        int last = (machine.keyHead + machine.keyCount - 1) % KeyQueueSize;
        machine.keys[last].byte = 0xFF;
        return;
    }
    int slot = (machine.keyHead + machine.keyCount) % KeyQueueSize;
    machine.keys[slot] = KeyEvent{micros, byte};
    ++machine.keyCount;
}

void requestQuit() {
    machine.quit = true;
}
bool quitRequested() {
    return machine.quit;
}
uint64_t interruptsDelivered() {
    return machine.delivered;
}

void reset() {
    resetMachine();
    speakerReset();
    biosKeyboardReset();
}

} // namespace pc

namespace platform {

bool refuseMemory = false;

[[noreturn]] void exitProgram(int status) {
    throw ProgramExit{status, false};
}

void writeStdout(const char* text) {
    std::fputs(text, stdout);
    std::fflush(stdout);
}

uint8_t* reserveMemory(uint32_t bytes) {
    if (refuseMemory)
        return nullptr;
    return new (std::nothrow) uint8_t[bytes]();
}

void releaseMemory(uint8_t* block) {
    delete[] block;
}

void service() {
    if (machine.inService)
        return;
    machine.inService = true;
    backend::poll();
    uint64_t now = backend::clockMicros();
    if (platform::refreshMicros(machine.nextRefresh) <= now) {
        // One picture for all the refreshes that passed: nothing was drawn in between.
        uint64_t n = refreshAt(now);
        machine.nextRefresh = n + 1;
        backend::present(machine.video, platform::refreshMicros(n));
    }
    if (machine.interruptsOn) {
        for (;;) {
            uint64_t tick = nextTickTime();
            bool tickDue = tick <= now;
            bool keyDue = machine.keyCount > 0 && machine.keys[machine.keyHead].micros <= now;
            if (tickDue && (!keyDue || tick <= machine.keys[machine.keyHead].micros))
                deliverTick();
            else if (keyDue)
                deliverKey();
            else
                break;
        }
    }
    machine.inService = false;
    if (machine.quit && !machine.quitThrown) {
        machine.quitThrown = true;
        throw ProgramExit{0, true};
    }
}

uint64_t nowMicros() {
    service();
    return backend::clockMicros();
}

uint32_t tickCount() {
    service();
    return machine.biosTicks;
}

void waitUntilMicros(uint64_t t) {
    for (;;) {
        service();
        uint64_t now = backend::clockMicros();
        if (now >= t)
            return;
        uint64_t next = nextEventTime();
        backend::sleepUntil(next < t ? next : t, false);
    }
}

void waitMillis(uint32_t ms) {
    if (ms == 0)
        return;
    waitUntilMicros(nowMicros() + uint64_t(ms) * 1000);
}

void waitForInterrupt(bool waitingForKey) {
    service();
    uint64_t before = machine.delivered;
    for (;;) {
        uint64_t next = nextEventTime();
        if (!machine.interruptsOn) {
            // HLT with interrupts off never wakes on a real PC; here it just lets time pass.
            backend::sleepUntil(next, waitingForKey);
            service();
            return;
        }
        backend::sleepUntil(next, waitingForKey);
        service();
        if (machine.delivered != before)
            return;
    }
}

InterruptHandler getVector(uint8_t vector) {
    return machine.vectors[vector];
}
void setVector(uint8_t vector, InterruptHandler handler) {
    machine.vectors[vector] = handler;
}
void disableInterrupts() {
    machine.interruptsOn = false;
}
void enableInterrupts() {
    machine.interruptsOn = true;
    service();
}

uint8_t inPort(uint16_t port) {
    switch (port) {
    case 0x60:
        return machine.port60;
    case 0x61:
        return pc::speakerPort61();
    case 0x3DA:
        return inVerticalRetrace() ? 0x08 : 0x00;
    default:
        return 0xFF;
    }
}

void outPort(uint16_t port, uint8_t value) {
    switch (port) {
    case 0x42:
    case 0x43:
    case 0x61:
        pc::speakerWrite(backend::clockMicros(), port, value);
        break;
    default:
        break; // 20h (end of interrupt) and anything else: nothing to emulate
    }
}

void setVideoMode(uint8_t mode) {
    service();
    machine.video.mode = mode;
    std::memset(machine.video.screen, 0, sizeof machine.video.screen);
    machine.video.panning = 0;
}

uint8_t videoMode() {
    return machine.video.mode;
}
uint8_t* screen() {
    return machine.video.screen;
}

void setDac(int first, int count, const uint8_t* rgb) {
    if (first < 0 || count <= 0 || first >= 256)
        return;
    if (first + count > 256)
        count = 256 - first;
    for (int i = 0; i < count * 3; ++i)
        machine.video.dac[first * 3 + i] = rgb[i] & 63;
}

const uint8_t* dac() {
    return machine.video.dac;
}
void setPanning(uint8_t value) {
    machine.video.panning = value & 7;
}
uint8_t panning() {
    return machine.video.panning;
}

bool inVerticalRetrace() {
    uint64_t now = nowMicros();
    return now - refreshMicros(refreshAt(now)) < RetraceMicros;
}

void waitVerticalRetrace() {
    // Inside a retrace or not, the next one to begin is the next refresh.
    waitUntilMicros(refreshMicros(refreshAt(nowMicros()) + 1));
}

} // namespace platform

namespace platform {

bool init() {
    return backend::open();
}
void shutdown() {
    backend::close();
}

[[noreturn]] void fatalError(const char* message) {
    shutdown();
    writeStdout(message);
    throw ProgramExit{10, false};
}

} // namespace platform
