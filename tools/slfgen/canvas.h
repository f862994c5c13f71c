// canvas.h — a picture of palette indices and the drawing helpers every generator file uses:
// ordered dithering, shaded capsules and discs lit from the upper left, filled polygons,
// outlines and transparent copies. Index 0 is transparent when a canvas is a sprite.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "palette.h"

namespace gen {

struct Canvas {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    Canvas() = default;
    Canvas(int width, int height, uint8_t fill = 0)
        : w(width), h(height), px(size_t(width) * size_t(height), fill) {}
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    uint8_t get(int x, int y) const {
        return inside(x, y) ? px[size_t(y) * size_t(w) + size_t(x)] : 0;
    }
    void set(int x, int y, uint8_t c) {
        if (inside(x, y))
            px[size_t(y) * size_t(w) + size_t(x)] = c;
    }
};

// A shaded material: colours lo..hi of one ramp.
struct Material {
    Ramp ramp;
    int lo, hi;
};

// The 4x4 ordered-dither threshold of a pixel, 0-15.
int bayer(int x, int y);
// Colour of a material at brightness t (0-1), dithered only near the band edges (pixel-art
// banding rather than noise).
uint8_t shade(const Material& m, double t, int x, int y);
// The same with full ordered dithering (skies and large soft gradients).
uint8_t shadeSmooth(const Material& m, double t, int x, int y);

void fillRect(Canvas& c, int x, int y, int w, int h, uint8_t colour);
void line(Canvas& c, int x0, int y0, int x1, int y1, uint8_t colour);
// A capsule from a to b with radii ra and rb, shaded as a lit cylinder with rounded ends.
// rim > 0 darkens that many pixels along the edge.
void capsule(Canvas& c, double ax, double ay, double bx, double by, double ra, double rb,
             const Material& m, double rim = 1.0);
// An ellipse lit as a dome.
void dome(Canvas& c, double cx, double cy, double rx, double ry, const Material& m,
          double rim = 1.0);
// A filled polygon; shadeFn gives the colour of each covered pixel.
struct Pt {
    double x, y;
};
void polygon(Canvas& c, const std::vector<Pt>& pts, const Material& m, double lightX,
             double lightY);
void polygonFlat(Canvas& c, const std::vector<Pt>& pts, uint8_t colour);
// Rings every opaque region with colour where a transparent pixel touches it (4-neighbours).
void outline(Canvas& c, uint8_t colour);
// Copies src onto dst at (x, y), skipping index 0.
void blit(Canvas& dst, const Canvas& src, int x, int y);
// Cuts the canvas to the bounding box of its opaque pixels; dx, dy receive the cut's origin.
Canvas cropped(const Canvas& c, int* dx, int* dy);
// Left-right mirror.
Canvas mirrored(const Canvas& c);
// Deterministic pseudo-random numbers for texture (never time-seeded).
struct Rng {
    uint32_t s;
    explicit Rng(uint32_t seed) : s(seed * 2654435761u + 12345u) {}
    uint32_t next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    int range(int n) { return int(next() % uint32_t(n)); }
    double unit() { return double(next() % 100000u) / 100000.0; }
};
// Smooth value noise in 0-1, for textures.
double noise2(double x, double y, uint32_t seed);
double fbm(double x, double y, uint32_t seed, int octaves);

} // namespace gen
