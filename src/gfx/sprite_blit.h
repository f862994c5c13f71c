// sprite_blit.h — the four scaled, transparent sprite blitters that draw Images into the work
// buffer (320 x 133), clipped to it. Palette index 0 is transparent.
//
// Shrinking by a factor n drops every n-th source column and row; enlarging by n draws every n-th
// twice. An enlarging factor of 255 leaves images under 255 pixels at their natural size. A cut at
// the top or left edge restarts the group pattern at the first visible row and column.
#pragma once

#include <cstdint>

#include "scene/scene_format.h"

constexpr int WorkWidth = 320;
constexpr int WorkHeight = 133;
constexpr int WorkBytes = WorkWidth * WorkHeight;
// The view: the screen rows the work buffer is shown in, 33 to 165, repainted every frame.
constexpr int ViewTop = 33;
constexpr int ViewBottom = ViewTop + WorkHeight; // the first row below the view
constexpr uint32_t ViewOffset = ViewTop * WorkWidth;

// Factors: 2 and up for the shrinking pair, 1 and up for the enlarging pair; others draw nothing.
void drawShrunk(Image image, int16_t x, int16_t y, uint16_t factorX, uint16_t factorY,
                uint8_t* dest);
void drawEnlarged(Image image, int16_t x, int16_t y, uint16_t factorX, uint16_t factorY,
                  uint8_t* dest);
void drawShrunkMirrored(Image image, int16_t x, int16_t y, uint16_t factorX, uint16_t factorY,
                        uint8_t* dest);
void drawEnlargedMirrored(Image image, int16_t x, int16_t y, uint16_t factorX, uint16_t factorY,
                          uint8_t* dest);
