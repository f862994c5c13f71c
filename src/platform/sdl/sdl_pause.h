// sdl_pause.h — the pause: the Pause key, or the window losing the keyboard, holds the game's
// clock and the sound; any key or pad button goes on.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace sdl {

bool paused();
void pauseGame();
void resumeGame();
// Keyboard events while paused: a key going down resumes and is not passed on, nor is its
// release; the window's own keys (F9 to F12, Print Screen) work without resuming. Returns true
// when the event was taken. (A pad button going down resumes in sdl_pad.cpp.)
bool pausedEvent(const SDL_Event& e);

// The way every key byte from the window goes (keyboard, pads, the focus-loss overrun): while
// paused, make codes are dropped (no key goes down during a pause) and the others are kept to
// be delivered on resuming, in order, so keys let go during the pause arrive as breaks then.
// Returns true when the byte was held back.
bool pauseHoldsByte(uint8_t byte, bool afterPrefix);

} // namespace sdl
