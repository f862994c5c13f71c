// font.h — the game's pixel font: 5 x 7 capitals, lower case with descenders, digits and signs,
// in cells 6 wide and 9 high; plain text, shaded headline text and glyph strips for the
// program's name and number fields.
#pragma once

#include <string>

#include "canvas.h"

namespace gen {

constexpr int GlyphCell = 6;
constexpr int GlyphRows = 9;

// Whether glyph pixel (x, y) of character ch is set (x 0-4, y 0-8).
bool glyphPixel(char ch, int x, int y);
// Width in pixels of a line of text at the given scale.
int textWidth(const std::string& text, int scale = 1);
// Plain text in one colour; a shadow colour (0 for none) one pixel down-right.
void drawText(Canvas& c, int x, int y, const std::string& text, uint8_t colour, uint8_t shadow = 0,
              int scale = 1);
// Centred on column cx.
void drawTextCentred(Canvas& c, int cx, int y, const std::string& text, uint8_t colour,
                     uint8_t shadow = 0, int scale = 1);
// Headline text: each glyph pixel a scale x scale block shaded top to bottom through the
// material, with a dark outline and a drop shadow.
void drawHeadline(Canvas& c, int x, int y, const std::string& text, int scale, const Material& m,
                  uint8_t outlineColour);
void drawHeadlineCentred(Canvas& c, int cx, int y, const std::string& text, int scale,
                         const Material& m, uint8_t outlineColour);

} // namespace gen
