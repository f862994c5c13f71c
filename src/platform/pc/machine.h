// machine.h — the virtual PC shared by every backend, and the few calls each backend provides.
//
// The machine keeps the clock, the screen, DAC, panning, interrupt vectors, the BIOS tick count
// and the queue of key bytes. Its clock is virtual in every backend: it moves only when the game
// waits, to the moment waited for, so a session is a pure function of the key bytes and the
// virtual times they arrived at. Host input (key bytes, the window closing, a signal) enters the
// machine only at a wait, stamped with the time that wait reaches; a window paces the clock to
// the wall clock (pacer.h), the headless runner does not. The game itself sees platform.h only;
// the programs' entries, the backends and the tests include this header.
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

// The machine's clock: virtual microseconds since the start, read without servicing anything.
uint64_t machineMicros();

// Queues a byte from the keyboard controller, to be delivered at the given time (never earlier
// than the bytes queued before it). The queue holds 256 bytes; a byte that finds it full is lost
// and an FFh overrun byte takes the last place, as a keyboard controller would report it.
void pushKeyByte(uint64_t micros, uint8_t byte);
// Host input that arrived since the last wait. It waits here, in arrival order, until the next
// wait stamps it with the time it reaches; a byte that finds the 256 places full turns the last
// one into FFh, as the keyboard controller does.
enum class QuitWay : uint8_t { None, WindowClosed, Signal, ReplayStopped };
void hostKeyByte(uint8_t byte);
void hostQuit(QuitWay way);
bool hostInputPending();
// Host input whose moment the backend knows ahead (the runner's key script, read before the run):
// the byte enters the keyboard controller at that moment, as one a wait stamped there would, and
// the input's listener hears it as it hears every host byte.
void hostKeyByteAt(uint64_t micros, uint8_t byte);
// The host ends the session at once (the runner's --until, a stop signal, a script used up): the
// next service unwinds the game with ProgramExit{0, true}; the listener hears how.
void hostQuitNow(QuitWay way);
// How the session was ended from outside, if it was.
QuitWay quitWay();

// The backend has no input to hand in and no pacing to do before this virtual time (it knows its
// input ahead, as the headless runner knows its key script): until then the machine services
// itself and lets its clock run without calling poll, or waitUntil for a wait that is not a wait
// for a key. A backend that never says so is called at every service and every wait; one whose
// input changes after saying so says it again (0: call me at once).
void backendQuietUntil(uint64_t micros);
// Waits that end before this virtual time need no waitUntil (a paced backend whose clock may run
// ahead of the wall clock that far): the machine just moves its clock, stamping host input that
// arrived, but still calls poll at every service, so a backend that takes its events on the wall
// clock's time keeps doing so. 0: ask at every wait.
void backendWaitsFreeUntil(uint64_t micros);

// Every input the machine stamps (key bytes, and a quit from outside), for the session journal.
struct InputListener {
    void (*keyByte)(uint64_t micros, uint8_t byte);
    void (*quit)(uint64_t micros, QuitWay way);
};
void listenToInput(const InputListener& listener);
// The last make code delivered to the game (a key pressed), 0 before any.
uint8_t lastMakeCode();

// The picture the next refresh presents: the oldest picture the game finished and no refresh has
// shown yet, else the screen as it is. A picture counts as finished when the game lets an
// interrupt in after drawing it, or sets an interrupt vector after drawing it (it does so where
// one part of its flow hands over to the next, which may draw over the picture at once). So a
// frame that is followed by the next before any refresh still gets its refresh (one refresh
// later than it would have), and the last frame of a sequence is shown even when the next screen
// follows at once: the introduction's last step before the fight clears the screen, the finale's
// before the results screen covers it. Holding a picture never moves the clock.
struct PictureQueueStats {
    uint64_t presented; // refreshes that showed a changed picture
    uint64_t unchanged; // refreshes with nothing new, not presented
    uint64_t held;      // finished pictures that waited for a refresh of their own
};
PictureQueueStats pictureStats();
// What the last presented refresh showed.
const VideoState& lastPresented();

// Interrupts delivered so far (ticks and key bytes).
uint64_t interruptsDelivered();

// Puts the whole machine back to its power-on state (tests run many programs in one process).
void reset();

// The BIOS key calls tell the machine what the game's look at the key buffer found: a halt that
// follows one that found nothing is the game waiting for typed input (waitUntil's waitingForKey).
// Any call that services the machine in between makes the halt an ordinary one.
void noteKeyBufferLook(bool keyFound);

// The platform's own keyboard handler (the BIOS one): turns key bytes into the console buffer.
void biosKeyboardHandler();
// Empties the BIOS key buffer and its shift state.
void biosKeyboardReset();

} // namespace pc

// Implemented once by each backend.
namespace backend {

bool open();
void close();
// Lets the virtual clock run from now towards t (now < t). Returns the time the wait reaches: t,
// or the earlier moment at which host input arrived (hostKeyByte, hostQuit), never before now + 1.
// waitingForKey: the game halted right after finding the key buffer empty (see
// platform::waitForInterrupt); the headless runner ends the run there once its script is used up.
uint64_t waitUntil(uint64_t now, uint64_t t, bool waitingForKey);
// Called often (every service); lets the backend pump its host events without waiting.
void poll(uint64_t now);
// Called at a display refresh whose picture changed: show it.
void present(const pc::VideoState& video, uint64_t micros);
// Whether the host lets the machine have a block of work memory of this size (the headless
// runner can be told to refuse, as a machine without enough memory would).
bool grantsMemory(uint32_t bytes);

} // namespace backend
