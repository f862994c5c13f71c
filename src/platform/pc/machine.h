// machine.h — the virtual PC shared by both backends, and the few calls each backend provides.
//
// The machine keeps the screen, DAC, panning, interrupt vectors, the BIOS tick count and the
// queue of key bytes. Backends feed it host events (key bytes, the window closing) and show what
// it holds at every display refresh. Nothing outside src/platform/ includes this header.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace pc {

struct VideoState {
    uint8_t mode;
    uint8_t screen[platform::ScreenBytes];
    uint8_t dac[768];
    uint8_t panning;
};

// What the display shows now.
const VideoState& video();

// Queues a byte from the keyboard controller, to be delivered at the given time (never earlier
// than the bytes queued before it). The queue holds 256 bytes; a byte that finds it full is lost
// and an FFh overrun byte takes the last place, as a keyboard controller would report it.
void pushKeyByte(uint64_t micros, uint8_t byte);
// The player closed the window (or the process was asked to end): the next service unwinds the
// game with ProgramExit{0, true}.
void requestQuit();
bool quitRequested();

// Interrupts delivered so far (ticks and key bytes).
uint64_t interruptsDelivered();

// Puts the whole machine back to its power-on state (tests run many programs in one process).
void reset();

// The platform's own keyboard handler (the BIOS one): turns key bytes into the console buffer.
void biosKeyboardHandler();
// Empties the BIOS key buffer and its shift state.
void biosKeyboardReset();

} // namespace pc

// Implemented once by each backend.
namespace backend {

bool open();
void close();
// The backend's clock in microseconds since open: real or virtual.
uint64_t clockMicros();
// Sleeps until t at the latest. May return early when host events arrived; they reach the machine
// through pc::pushKeyByte and pc::requestQuit. See platform::waitForInterrupt for waitingForKey.
void sleepUntil(uint64_t t, bool waitingForKey);
// Called often (every service); lets the backend pump its host events without sleeping.
void poll();
// Called at the start of every display refresh that passed: show the picture.
void present(const pc::VideoState& video, uint64_t micros);

} // namespace backend
