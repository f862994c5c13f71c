// pixel_font.h — a tiny 3 x 5 pixel font for the toolkit's labels: digits, letters (drawn as
// capitals) and a few signs; anything else is left blank.
#pragma once

#include <cstdint>

constexpr int GlyphWidth = 3, GlyphHeight = 5, GlyphAdvance = 4;

// The five rows of a glyph, 3 bits each (bit 2 is the left column).
const uint8_t* glyphRows(char c);

// Draws text into an RGB picture of the given width and height at (x, y), each font pixel as a
// scale x scale block of colour. Cut at the picture's edges.
void drawLabel(uint8_t* rgb, int width, int height, int x, int y, const char* text, int scale,
               const uint8_t colour[3]);
// The width in pixels of a label at that scale.
int labelWidth(const char* text, int scale);
