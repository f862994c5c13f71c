// sprite_blit.h — the four scaled, transparent sprite blitters that draw Images into the work
// buffer (320 x 133), clipped to it. Palette index 0 is transparent.
//
// Shrinking by a factor n drops every n-th source column and row; enlarging by n draws every n-th
// twice. An enlarging factor of 255 leaves images under 255 pixels at their natural size. A cut at
// the top or left edge restarts the group pattern at the first visible row and column.
#pragma once

#include <cstdint>

#include "common/scene_contract.h"
#include "gfx/image.h"

// The work buffer and the view are the scene contract's.
using contract::ViewBottom;
using contract::ViewOffset;
using contract::ViewTop;
using contract::WorkBytes;
using contract::WorkHeight;
using contract::WorkWidth;

// Factors: 2 and up for the shrinking pair, 1 and up for the enlarging pair; others draw nothing.
void drawShrunk(Image image, int16_t x, int16_t y, uint16_t factorX, uint16_t factorY,
                uint8_t* dest);
void drawEnlarged(Image image, int16_t x, int16_t y, uint16_t factorX, uint16_t factorY,
                  uint8_t* dest);
void drawShrunkMirrored(Image image, int16_t x, int16_t y, uint16_t factorX, uint16_t factorY,
                        uint8_t* dest);
void drawEnlargedMirrored(Image image, int16_t x, int16_t y, uint16_t factorX, uint16_t factorY,
                          uint8_t* dest);
