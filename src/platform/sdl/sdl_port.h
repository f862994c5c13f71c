// sdl_port.h — the window's side of the port (port/port.h): the window's services the port asks
// for (fullscreen, the picture mode, redraws, the title's notices, screenshot files), and the
// SDL events it hands the port as neutral events.
#pragma once

#include <SDL.h>

namespace sdl {

// After the window exists: opens the port (reading the settings, applying fullscreen and the
// picture mode) and starts the game controllers.
void portOpen(SDL_Window* window);
void portClose();
// Hands the port what an event means to it. Returns true when the event was the port's (a key,
// typed text, a pad); the window then does nothing more with it.
bool portEvent(const SDL_Event& e);
// After each pump of host events: pad repeats, messages and notices coming to their end.
void portPoll();

// Asks the window to draw itself again (an expose event), for what goes over the picture.
void redrawWindow();

} // namespace sdl
