// glyph_font.h — the port's own small lettering, for what it draws over the picture (the pause,
// the training display, messages): a 5 x 7 pixel font of capitals, digits and a few signs, drawn
// into the overlay (overlay.h). It never touches the game's screen.
#pragma once

#include <cstdint>

#include "platform/port/canvas.h"

namespace port {

constexpr int GlyphWidth = 5, GlyphHeight = 7, GlyphAdvance = 6;

// Draws text (lower case is drawn as capitals; unknown characters as blanks) with its top left
// at (x, y), each font pixel scale x scale overlay pixels, in colour.
void drawText(Canvas& canvas, int x, int y, int scale, const char* text, Colour colour);
// The width text takes at that scale.
int textWidth(const char* text, int scale);

} // namespace port
