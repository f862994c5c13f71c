// sdl_overlay.h — the port's overlay (port/overlay.h) composed over the picture in the window:
// a texture of the renderer that draws the picture (the accelerated one, or the software one on
// the window's surface), stretched over the picture's box and blended.
#pragma once

#include <SDL.h>

namespace sdl {

// Draws the overlay, if anything is on it, over the picture, which fills rect.
void drawOverlay(SDL_Renderer* renderer, const SDL_Rect& rect);
// The renderer the texture belonged to is gone (a texture of the one drawing next is made).
void overlayForget();
// The renderer lost what its textures held: filled again at the next draw.
void overlayRefill();

} // namespace sdl
