// canvas.cpp — boxes painted over the canvas with straight alpha.
#include "platform/port/canvas.h"

namespace {

// One channel of straight-alpha "over".
uint8_t over(uint8_t src, uint32_t srcA, uint8_t dst, uint32_t dstPart, uint32_t outA) {
    return uint8_t((src * srcA * 255 + dst * dstPart + outA * 255 / 2) / (outA * 255));
}

} // namespace

namespace port {

void fillBox(Canvas& canvas, int x, int y, int w, int h, Colour c) {
    int x0 = x < 0 ? 0 : x, y0 = y < 0 ? 0 : y;
    int x1 = x + w > OverlayWidth ? OverlayWidth : x + w;
    int y1 = y + h > OverlayHeight ? OverlayHeight : y + h;
    for (int row = y0; row < y1; ++row) {
        for (int col = x0; col < x1; ++col) {
            uint8_t* p = canvas.rgba + (row * OverlayWidth + col) * 4;
            uint32_t dstA = p[3];
            // dstPart: the destination's colour weight, dstA * (255 - srcA), in 255ths squared.
            uint32_t dstPart = dstA * (255u - c.a);
            uint32_t outA = c.a + dstPart / 255;
            if (outA == 0)
                continue;
            p[0] = over(c.r, c.a, p[0], dstPart, outA);
            p[1] = over(c.g, c.a, p[1], dstPart, outA);
            p[2] = over(c.b, c.a, p[2], dstPart, outA);
            p[3] = uint8_t(outA);
        }
    }
}

} // namespace port
