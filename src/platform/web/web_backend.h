// web_backend.h — the pieces of the browser backend that talk to each other, and the few
// JavaScript functions they call (web_library.js).
#pragma once

#include <cstdint>

extern "C" {
// Hands the page back to the browser for at most ms milliseconds (ASYNCIFY); a key ends it early.
void web_wait(int ms);
// Ends a running web_wait at the next chance.
void web_wake();
// Shows a 320 x 200 RGBA picture that the machine presented at the given virtual time; blank
// when it is all black (the page measures the time to the first real picture).
void web_present(const uint8_t* rgba, double virtualMillis, bool blank);
// Starts (or resumes) Web Audio; browsers allow it after a key or a click.
void web_audioStart();
// Stops and restarts the sound while the page is hidden.
void web_audioPause(bool paused);
}

namespace web {

// Keyboard events of the page to scan code bytes (web_keys.cpp).
void keysOpen();
void keysClose();

// Mouse and touch presses on the canvas to the port (web_pointer.cpp).
void pointerOpen();

// The speaker through Web Audio (web_audio.cpp).
void audioOpen();
void audioClose();

// The port's side in the page (web_port.cpp): its services, the settings in localStorage, and
// the overlay handed to the canvas; the pads of the Gamepad API (web_pad.cpp), read at every
// turn the page takes.
void portOpen();
void portClose();
void composeOverlay();
void padsPoll();
void padsForget();

// The session's input as a key script the headless runner replays (web_journal.cpp).
void journalOpen();

} // namespace web
