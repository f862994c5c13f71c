// machine.cpp — the cooperative virtual PC: the clock, vectors, ticks, key bytes, video state and
// ports.
//
// There is one thread. Every platform call that reads time or keys, waits or presents services
// the machine first: it runs the user tick vector for every timer tick that fell due and the
// keyboard vector for every queued key byte, in time order, and presents the picture at every
// display refresh that passed, when it changed.
#include "platform/pc/machine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/pc/speaker.h"

namespace {

constexpr int KeyQueueSize = 256;
constexpr int HostQueueSize = 256;
constexpr int PictureQueueSize = 3;     // finished pictures waiting for a refresh of their own
constexpr uint64_t RetraceMicros = 450; // length of the vertical retrace pulse, about 6 lines

struct KeyEvent {
    uint64_t micros;
    uint8_t byte;
};

void biosTickHandler() {} // the BIOS's own 1Ch handler does nothing but return

struct Machine {
    uint64_t now; // the virtual clock
    pc::VideoState video;
    pc::VideoState shown; // what the last presented refresh showed
    bool shownValid;
    pc::VideoState finished[PictureQueueSize]; // finished, not yet shown, oldest first
    int finishedCount;
    pc::PictureQueueStats pictures;
    uint8_t host[HostQueueSize];
    int hostCount;
    pc::QuitWay hostQuitWay, quitWay;
    pc::InputListener listener;
    uint8_t lastMake;
    bool afterE0;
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
    bool keyBufferSeenEmpty; // the game's last look at the machine found no key typed
    uint64_t delivered;
    // Before backendQuiet the backend need not be called (backendQuietUntil); before serviceDue
    // nothing falls due, so a service has nothing to do (0: look at once).
    uint64_t backendQuiet;
    uint64_t serviceDue;
    // Before waitsFree the backend need not be asked to let a wait pass (backendWaitsFreeUntil).
    uint64_t waitsFree;
    // This service's refresh showed the screen as it is and no handler has run since: the
    // picture is shown, without comparing it again.
    bool videoJustShown;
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

bool sameVideo(const pc::VideoState& a, const pc::VideoState& b) {
    return a.mode == b.mode && a.panning == b.panning &&
           std::memcmp(a.dac, b.dac, sizeof a.dac) == 0 &&
           std::memcmp(a.screen, b.screen, sizeof a.screen) == 0;
}

// The game is about to be interrupted: whatever it drew so far is a finished picture. Only a
// picture no refresh has shown yet is kept.
void noteFinishedPicture() {
    if (machine.inService && machine.videoJustShown)
        return;
    const pc::VideoState& last =
        machine.finishedCount > 0 ? machine.finished[machine.finishedCount - 1] : machine.shown;
    if ((machine.finishedCount > 0 || machine.shownValid) && sameVideo(last, machine.video))
        return;
    if (machine.finishedCount == PictureQueueSize) {
        // Pictures come faster than refreshes: the newest replaces the last one waiting.
        std::memcpy(&machine.finished[PictureQueueSize - 1], &machine.video, sizeof machine.video);
        return;
    }
    std::memcpy(&machine.finished[machine.finishedCount++], &machine.video, sizeof machine.video);
}

void presentRefresh(uint64_t micros) {
    const pc::VideoState* next = &machine.video;
    if (machine.finishedCount > 0) {
        next = &machine.finished[0];
        if (machine.finishedCount > 1 || !sameVideo(machine.finished[0], machine.video))
            ++machine.pictures.held;
    }
    if (machine.shownValid && sameVideo(*next, machine.shown)) {
        ++machine.pictures.unchanged;
    } else {
        std::memcpy(&machine.shown, next, sizeof machine.shown);
        machine.shownValid = true;
        ++machine.pictures.presented;
        backend::present(machine.shown, micros);
    }
    machine.videoJustShown = next == &machine.video;
    if (machine.finishedCount > 0) {
        --machine.finishedCount;
        std::memmove(&machine.finished[0], &machine.finished[1],
                     sizeof machine.finished[0] * size_t(machine.finishedCount));
    }
}

void noteDeliveredByte(uint8_t byte) {
    if (byte == 0xE0) {
        machine.afterE0 = true;
        return;
    }
    if (byte < 0x80 && !machine.afterE0)
        machine.lastMake = byte;
    machine.afterE0 = false;
}

// Host input enters the machine at the time the wait reached.
void stampHostInput() {
    for (int i = 0; i < machine.hostCount; ++i) {
        pc::pushKeyByte(machine.now, machine.host[i]);
        if (machine.listener.keyByte)
            machine.listener.keyByte(machine.now, machine.host[i]);
    }
    machine.hostCount = 0;
    if (machine.hostQuitWay != pc::QuitWay::None) {
        if (!machine.quit) {
            machine.quitWay = machine.hostQuitWay;
            machine.quit = true;
            if (machine.listener.quit)
                machine.listener.quit(machine.now, machine.quitWay);
        }
        machine.hostQuitWay = pc::QuitWay::None;
    }
}

// Every wait of the game comes here: the backend lets the clock run to t, or less when host
// input arrived. Before the moment the backend said it is quiet until (or lets waits pass until),
// the clock just moves: the sound effects wait 20 microseconds at every step, and asking the
// backend each time would be most of a headless run's work.
void waitBackend(uint64_t t, bool waitingForKey) {
    if (!waitingForKey && (t < machine.backendQuiet || t < machine.waitsFree)) {
        if (t > machine.now) {
            machine.now = t;
            if (pc::hostInputPending())
                stampHostInput();
        }
        return;
    }
    if (t <= machine.now) {
        backend::poll(machine.now);
        return;
    }
    uint64_t reached = backend::waitUntil(machine.now, t, waitingForKey);
    if (reached > t)
        reached = t;
    if (reached > machine.now)
        machine.now = reached;
    stampHostInput();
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
    noteDeliveredByte(machine.port60);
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

// The next interrupt (a tick or a queued key). A halted game is woken by nothing else: a refresh
// only matters when it has a new picture to show.
uint64_t nextInterruptTime() {
    uint64_t t = nextTickTime();
    if (machine.keyCount > 0 && machine.keys[machine.keyHead].micros < t)
        t = machine.keys[machine.keyHead].micros;
    return t;
}

// The first moment at which a service has something to do: a refresh, a tick or a queued key
// falls due, or the backend wants its poll. A tick that waits for interrupts to come back on
// keeps it at once.
uint64_t nextServiceDue() {
    uint64_t t = platform::refreshMicros(machine.nextRefresh);
    if (nextTickTime() < t)
        t = nextTickTime();
    if (machine.keyCount > 0 && machine.keys[machine.keyHead].micros < t)
        t = machine.keys[machine.keyHead].micros;
    if (machine.backendQuiet < t)
        t = machine.backendQuiet;
    return t;
}

// Asked right after a service, with no game code run since.
bool pictureShown() {
    if (machine.videoJustShown)
        return true;
    return machine.finishedCount == 0 && machine.shownValid &&
           sameVideo(machine.video, machine.shown);
}

} // namespace

namespace pc {

const VideoState& video() {
    return machine.video;
}

uint64_t machineMicros() {
    return machine.now;
}

void hostKeyByte(uint8_t byte) {
    if (machine.hostCount == HostQueueSize) {
        machine.host[HostQueueSize - 1] = 0xFF;
        return;
    }
    machine.host[machine.hostCount++] = byte;
}

void hostQuit(QuitWay way) {
    if (machine.hostQuitWay == QuitWay::None)
        machine.hostQuitWay = way;
}

bool hostInputPending() {
    return machine.hostCount > 0 || machine.hostQuitWay != QuitWay::None;
}

QuitWay quitWay() {
    return machine.quitWay;
}

void listenToInput(const InputListener& listener) {
    machine.listener = listener;
}

uint8_t lastMakeCode() {
    return machine.lastMake;
}

PictureQueueStats pictureStats() {
    return machine.pictures;
}

const VideoState& lastPresented() {
    return machine.shown;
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
    machine.serviceDue = 0;
}

void backendQuietUntil(uint64_t micros) {
    machine.backendQuiet = micros;
    machine.serviceDue = 0;
}

void backendWaitsFreeUntil(uint64_t micros) {
    machine.waitsFree = micros;
}

void noteKeyBufferLook(bool keyFound) {
    machine.keyBufferSeenEmpty = !keyFound;
}

void hostKeyByteAt(uint64_t micros, uint8_t byte) {
    pc::pushKeyByte(micros, byte);
    if (machine.listener.keyByte)
        machine.listener.keyByte(micros, byte);
}

void hostQuitNow(QuitWay way) {
    if (machine.quit)
        return;
    machine.quitWay = way;
    machine.quit = true;
    if (machine.listener.quit)
        machine.listener.quit(machine.now, way);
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

[[noreturn]] void exitProgram(int status) {
    throw ProgramExit{status, false};
}

void writeStdout(const char* text) {
    std::fputs(text, stdout);
    std::fflush(stdout);
}

uint8_t* reserveMemory(uint32_t bytes) {
    if (!backend::grantsMemory(bytes))
        return nullptr;
    return new (std::nothrow) uint8_t[bytes]();
}

void releaseMemory(uint8_t* block) {
    delete[] block;
}

void service() {
    if (machine.inService)
        return;
    machine.keyBufferSeenEmpty = false;
    machine.videoJustShown = false;
    if (machine.now < machine.serviceDue && !machine.quit)
        return;
    machine.inService = true;
    backend::poll(machine.now);
    uint64_t now = machine.now;
    if (platform::refreshMicros(machine.nextRefresh) <= now) {
        // One refresh for all that passed: nothing was drawn in between.
        uint64_t n = refreshAt(now);
        machine.nextRefresh = n + 1;
        presentRefresh(platform::refreshMicros(n));
    }
    if (machine.interruptsOn) {
        for (;;) {
            uint64_t tick = nextTickTime();
            bool tickDue = tick <= now;
            bool keyDue = machine.keyCount > 0 && machine.keys[machine.keyHead].micros <= now;
            if (!tickDue && !keyDue)
                break;
            noteFinishedPicture();
            machine.videoJustShown = false; // the handler may draw
            if (tickDue && (!keyDue || tick <= machine.keys[machine.keyHead].micros)) {
                deliverTick();
            } else {
                deliverKey();
            }
        }
    }
    machine.inService = false;
    machine.serviceDue = nextServiceDue();
    if (machine.quit && !machine.quitThrown) {
        machine.quitThrown = true;
        throw ProgramExit{0, true};
    }
}

uint64_t nowMicros() {
    service();
    return machine.now;
}

uint32_t tickCount() {
    service();
    return machine.biosTicks;
}

void waitUntilMicros(uint64_t t) {
    if (t < machine.serviceDue && machine.now < machine.serviceDue && !machine.quit) {
        // Nothing falls due on the way and the backend is quiet: the clock just moves there.
        waitBackend(t, false);
        service();
        return;
    }
    for (;;) {
        service();
        if (machine.now >= t)
            return;
        uint64_t next = nextEventTime();
        waitBackend(next < t ? next : t, false);
    }
}

void waitMillis(uint32_t ms) {
    if (ms == 0)
        return;
    waitUntilMicros(nowMicros() + uint64_t(ms) * 1000);
}

void waitForInterrupt() {
    // A halt right after finding the key buffer empty is a wait for typed input.
    bool waitingForKey = machine.keyBufferSeenEmpty;
    service();
    uint64_t before = machine.delivered;
    for (;;) {
        uint64_t next = nextEventTime();
        if (!machine.interruptsOn) {
            // HLT with interrupts off never wakes on a real PC; here it just lets time pass.
            waitBackend(next, waitingForKey);
            service();
            return;
        }
        // Nothing new to show: sleep through the refreshes to the next interrupt (a window
        // standing in the menu wakes 18 times a second instead of 88).
        if (pictureShown())
            next = nextInterruptTime();
        waitBackend(next, waitingForKey);
        service();
        if (machine.delivered != before)
            return;
    }
}

InterruptHandler getVector(uint8_t vector) {
    return machine.vectors[vector];
}
void setVector(uint8_t vector, InterruptHandler handler) {
    // The game hooks and unhooks its handlers where one part of its flow hands over to the next
    // (the tune starts or stops, a fight begins or ends). What it drew before is that part's
    // last picture, finished, even when the next part draws over it before any interrupt: the
    // last step of the introduction before the fight clears the screen, the finale's before the
    // results screen covers it.
    noteFinishedPicture();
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
        pc::speakerWrite(machine.now, port, value);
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
