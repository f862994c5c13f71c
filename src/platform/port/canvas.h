// canvas.h — what the port draws its overlay on: 640 x 400 RGBA pixels, straight (not
// premultiplied) alpha, bytes in the order R, G, B, A, and boxes painted over what is there.
#pragma once

#include <cstdint>

namespace port {

constexpr int OverlayWidth = 640, OverlayHeight = 400;

struct Colour {
    uint8_t r, g, b, a;
};

struct Canvas {
    uint8_t rgba[OverlayWidth * OverlayHeight * 4];
};

// Paints colour over a box of the canvas (alpha blended over what is there), clipped to it.
void fillBox(Canvas& canvas, int x, int y, int w, int h, Colour colour);

} // namespace port
