// sdl_pad.h — game controllers through SDL's game controller API, plugged in and out at any
// time, handed to the port as its neutral pad events (port/pad.h).
#pragma once

#include <SDL.h>

namespace sdl {

// Starts SDL's game controller subsystem; pads already plugged in then arrive as events.
void padOpen();
void padClose();
// Takes a pad event (plugged in or out, a button, an axis). Returns false for any other event.
bool padEvent(const SDL_Event& e);

} // namespace sdl
