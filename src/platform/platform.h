// platform.h — the one interface the game sees: a small virtual PC.
//
// The game is written as it would be on the real machine: it installs and chains interrupt
// handlers, writes to the timer and speaker ports, waits for the vertical retrace, sends palettes
// to the DAC and writes pixels straight into a 320 x 200 screen. This interface emulates exactly
// those pieces. Interrupts are delivered cooperatively: every call that reads time or keys, waits
// or presents first services the machine, running the tick vector (1Ch) for every timer tick that
// fell due and the keyboard vector (09h) for every pending key byte, in time order.
//
// The machine behind it (src/platform/pc/) is written once; three backends give it a host and
// are chosen at link time: SDL (a window), the page (WebAssembly in a browser) and headless (the
// runner). All three run the game on the same virtual clock, which moves only when the game
// waits; the window and the page pace it to the wall clock, the runner does not pace it at all.
#pragma once

#include <cstdint>

namespace platform {

// ---- Start and end --------------------------------------------------------------------------

// Opens the display and sound. Returns false when the backend cannot start at all.
bool init();
// Closes the window and the sound device. Safe to call twice.
void shutdown();

// Thrown to unwind the game back to main: by exitProgram, and by the machine when the player
// closes the window (windowClosed set, status 0). main catches it, ends in order and returns.
struct ProgramExit {
    int status;
    bool windowClosed;
};
[[noreturn]] void exitProgram(int status);
// A fatal error: closes the window (so the message is not hidden behind it), writes the message
// to standard output without a line end and ends with exit status 10.
[[noreturn]] void fatalError(const char* message);

// Writes text to standard output as it stands (no line end added) and flushes it.
void writeStdout(const char* text);

// One block of work memory; nullptr when it cannot be had.
uint8_t* reserveMemory(uint32_t bytes);
void releaseMemory(uint8_t* block);

// ---- Time -----------------------------------------------------------------------------------

// The PC timer's tick: 1,193,182 / 65,536 = 18.2065 ticks a second. Tick n falls at
// tickMicros(n) after the start.
constexpr uint64_t tickMicros(uint64_t n) {
    return n * 10000000000ull / 182065ull;
}
// The display refreshes 70 times a second in mode 13h.
constexpr uint64_t refreshMicros(uint64_t n) {
    return n * 1000000ull / 70ull;
}

// Microseconds since the start, after servicing the machine.
uint64_t nowMicros();
// The BIOS tick count: timer ticks since the start (32-bit, as the BIOS keeps it).
uint32_t tickCount();
// Busy wait of the given milliseconds; 0 returns at once. Interrupts keep being serviced.
void waitMillis(uint32_t ms);
// Waits until the clock reads at least t microseconds, servicing the machine meanwhile.
void waitUntilMicros(uint64_t t);
// Halts until the next interrupt has been serviced (a tick or a key byte), like HLT. A halt that
// follows a look at an empty key buffer (keyWaiting false, with no call that services the
// machine in between), as readKey's own wait does, is the game waiting for typed input: the
// headless runner ends the run there once its script is used up.
void waitForInterrupt();
// Runs every interrupt that fell due. The other calls here do it themselves.
void service();

// ---- Interrupts -----------------------------------------------------------------------------

using InterruptHandler = void (*)();
constexpr uint8_t KeyboardVector = 0x09;
constexpr uint8_t UserTickVector = 0x1C;

// Read and replace an interrupt handler. A hook saves the handler it replaces, calls it where the
// machine expects chaining (the tick), and puts exactly that one back.
InterruptHandler getVector(uint8_t vector);
void setVector(uint8_t vector, InterruptHandler handler);
// While interrupts are disabled, due ticks and key bytes wait; they run when enabled again.
void disableInterrupts();
void enableInterrupts();

// ---- Ports ----------------------------------------------------------------------------------

// 60h: the key byte being delivered. 61h: system control port B (speaker gate and data in bits
// 0 and 1, keyboard acknowledge in bit 7). 42h, 43h: timer channel 2 and the timer's command
// port. 20h: the interrupt controller (end of interrupt). Writes to 42h, 43h and 61h are
// timestamped on the platform clock and drive the emulated speaker.
uint8_t inPort(uint16_t port);
void outPort(uint16_t port, uint8_t value);

// ---- Display --------------------------------------------------------------------------------

constexpr int ScreenWidth = 320;
constexpr int ScreenHeight = 200;
constexpr int ScreenBytes = ScreenWidth * ScreenHeight;

// BIOS video mode: 0x13 (320 x 200, 256 colours) or 3 (text). Entering 13h clears the screen.
void setVideoMode(uint8_t mode);
uint8_t videoMode();
// The mode 13h frame buffer: 64,000 palette indices, pixel (x, y) at byte y * 320 + x.
uint8_t* screen();
// Sets count DAC entries from first on, three 6-bit components each (0 to 63).
void setDac(int first, int count, const uint8_t* rgb);
// Reads the DAC (768 bytes, 6-bit components).
const uint8_t* dac();
// Horizontal pixel panning (attribute register 13h), counted in half pixels in mode 13h.
void setPanning(uint8_t value);
uint8_t panning();
// True while the display is in its vertical retrace.
bool inVerticalRetrace();
// If the display is in its retrace, waits for its end; then waits for the next one to begin.
void waitVerticalRetrace();

// ---- Buffered console input (the BIOS key buffer) --------------------------------------------

// A key has been typed and not yet read.
bool keyWaiting();
// Waits for a key and returns its character code; a key without one arrives as 0, then its scan
// code (Up 72, Down 80, Alt+S 31).
uint8_t readKey();

// ---- Files ----------------------------------------------------------------------------------

// What updating a file in place takes, as DOS gives it: a handle on a file that already exists,
// locked against other programs while it is read back and written at known positions.
// A file as it was found: its device, its number there and its length.
struct FileIdentity {
    uint64_t device, inode;
    uint32_t length;
};
constexpr int NoFile = -1;
enum class LockResult {
    Ok,
    Missing,  // no file of that name
    NotAFile, // a folder, a FIFO, a device...
    Busy,     // another program held the lock all the while (or kept replacing the file)
    Failed,   // it could not be opened or looked at
};
struct LockedFile {
    LockResult result;
    int handle;            // NoFile unless Ok
    FileIdentity identity; // of the file locked, as it is under the lock
};
// Opens the regular file at path for reading and writing and takes an advisory lock on it
// (waiting two seconds at most for another program to let go). Under the lock the path is looked
// at again: when another program renamed a new file into its place meanwhile, the one locked is
// let go and the new one opened and locked instead, so the handle is always on the file the path
// names while the lock is held. Never creates or truncates a file, and never blocks in opening
// one (a FIFO is refused).
LockedFile openLockedFile(const char* path);
// Reads n bytes at position. False unless all of them were read.
bool readFileAt(int handle, uint32_t position, uint8_t* to, uint32_t n);
// Writes n bytes at position in one write and commits them to the disk. False unless all of
// them were written and committed.
bool writeFileAt(int handle, uint32_t position, const uint8_t* from, uint32_t n);
// Closes the handle, which lets go of its lock. NoFile is ignored.
void closeFile(int handle);

} // namespace platform
