// sdl_font.h — the window's own small lettering, for what it draws over the picture (the pause,
// the training display): a 5 x 7 pixel font of capitals, digits and a few signs, drawn with the
// renderer in window pixels. It never touches the game's screen.
#pragma once

#include <SDL.h>

namespace sdl {

constexpr int GlyphWidth = 5, GlyphHeight = 7, GlyphAdvance = 6;

// Draws text (lower case is drawn as capitals; unknown characters as blanks) with its top left
// at (x, y), each font pixel scale x scale window pixels, in the renderer's draw colour.
void drawText(SDL_Renderer* renderer, int x, int y, int scale, const char* text);
// The width text takes at that scale.
int textWidth(const char* text, int scale);

} // namespace sdl
