// sdl_overlay.h — what the window draws over the game's picture: the pause (a dimmed picture
// and the word PAUSED) and the training display (F9). Both are drawn by a renderer into the
// window, after the picture; the game's screen memory is never touched.
#pragma once

#include <SDL.h>

namespace sdl {

// Draws whatever is on over the picture, which fills rect.
void drawOverlays(SDL_Renderer* renderer, const SDL_Rect& rect);
// Whether anything is to be drawn over the picture now.
bool overlaysShown();
// F9: the training display on or off.
void toggleTraining();
bool trainingShown();

} // namespace sdl
