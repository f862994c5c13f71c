// sdl_overlay.h — what the window draws over the game's picture: the pause (a dimmed picture
// and the word PAUSED), the training display (F9) and short messages to the player. All are
// drawn by a renderer into the window, after the picture; the game's screen memory is never
// touched.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace sdl {

// Draws whatever is on over the picture, which fills rect.
void drawOverlays(SDL_Renderer* renderer, const SDL_Rect& rect);
// Whether anything is to be drawn over the picture now.
bool overlaysShown();
// F9: the training display on or off.
void toggleTraining();
bool trainingShown();
// Shows text in a band over the bottom of the picture for millis of wall time (the window must
// be drawn again for it to appear: redrawWindow).
void showMessage(const char* text, uint32_t millis);
// True once, after each pump, when a message's time has run out: the window draws again without it.
bool messageEnded();
// No message any more (the window closes).
void clearMessage();

} // namespace sdl
