// screen_draw.h — opaque blits straight onto the 320 x 200 screen: whole Images, cells of glyph
// strips, the fight clock, two-digit numbers and names. Every pixel is written, 0 included. A
// picture that would reach past the screen is cut at its edges.
#pragma once

#include <cstdint>

#include "gfx/image.h"

void drawImage(Image image, int16_t x, int16_t y);
// Copies the cellWidth columns of cell `cell` of every row of the strip to (x, y) on down.
void drawCell(Image strip, int16_t x, int16_t y, int16_t cell, int16_t cellWidth);
// Every blit here draws nothing for an Image that is none (a null record).
// The fight clock from a strip of 10-pixel digits: mm and ss at x = 272, 283, 299, 310, y = 2.
void drawClock(Image digits, int32_t seconds);
// Two digits from a strip of 6-pixel digits: tens at x, units at x + 7.
void drawTwoDigits(Image digits, int16_t value, int16_t x, int16_t y);
// A name from a strip of 6-pixel letters (cell 0 a space, cell 1 "A"). Cuts text (at least 13
// bytes) to 12 characters and upper-cases it in place, drawn or not.
void drawName(Image letters, char* text, int16_t x, int16_t y);
void copyBlock(const uint8_t* source, uint8_t* destination, uint32_t count);
