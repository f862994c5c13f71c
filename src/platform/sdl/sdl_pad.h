// sdl_pad.h — game controllers: their buttons become the keyboard's scan code bytes.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace sdl {

// Starts SDL's game controller subsystem; pads already plugged in then arrive as events.
void padOpen();
void padClose();
// Takes a pad event (plugged in or out, a button, an axis) and sends the key bytes it means.
// Returns false for any other event.
bool padEvent(const SDL_Event& e);
// Sends the repeated make codes of the keys pads hold that fell due (on the wall clock: a
// keyboard's repeat is the keyboard's own, and enters the machine like any key byte).
void padRepeat();
// True while a pad holds any key down.
bool padAnyHeld();
// The name of the pad plugged in last, until padForgetConnected ("" when none is new).
const char* padConnectedName();
void padForgetConnected();

} // namespace sdl
