// canvas.cpp — the drawing helpers: dithering, lit capsules and domes, polygons, outlines.
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace gen {
namespace {

// Shapes become palette indices in a Canvas. The lit shapes work out a brightness from a surface
// normal or a position, and shade turns that brightness plus the pixel's place in the dither grid
// into a ramp colour. Drawing writes through Canvas::set, which drops pixels off the canvas, so
// shapes may overhang the edges. Cropping and mirroring build new canvases instead. The noise
// functions hold no state, so equal arguments give equal textures.
const int BayerTable[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// The light comes from the upper left and a little from the front.
const double Lx = -0.48, Ly = -0.62, Lz = 0.62;

double clamp01(double v) {
    return v < 0 ? 0 : v > 1 ? 1 : v;
}

double litBrightness(double nx, double ny, double nz) {
    // The light vector is almost exactly of length 1, so with a unit normal d is a cosine. A
    // surface turned away still gets 0.22, and one facing the light reaches about 1.
    double d = nx * Lx + ny * Ly + nz * Lz;
    return clamp01(0.22 + 0.78 * std::max(0.0, d));
}

} // namespace

int bayer(int x, int y) {
    return BayerTable[y & 3][x & 3];
}

uint8_t shade(const Material& m, double t, int x, int y) {
    double f = m.lo + clamp01(t) * (m.hi - m.lo);
    int base = int(std::floor(f));
    double frac = f - base;
    // Fractions below 0.3 become 0 and those above 0.7 become 1, which leaves flat bands with a
    // narrow dithered join. At level 5.5 the fraction stays 0.5, 8 of each 16 pixels rise to level
    // 6, and at 5.25 none do.
    frac = clamp01((frac - 0.3) / 0.4);
    int level = base + ((frac * 16.0 > bayer(x, y) + 0.5) ? 1 : 0);
    return col(m.ramp, std::min(level, m.hi));
}

uint8_t shadeSmooth(const Material& m, double t, int x, int y) {
    double f = m.lo + clamp01(t) * (m.hi - m.lo);
    int base = int(std::floor(f));
    double frac = f - base;
    // The fraction is used unstretched, so 0.25 already raises 4 of every 16 pixels and the dither
    // spreads over the whole step between two levels.
    int level = base + ((frac * 16.0 > bayer(x, y) + 0.5) ? 1 : 0);
    return col(m.ramp, std::min(level, m.hi));
}

void fillRect(Canvas& c, int x, int y, int w, int h, uint8_t colour) {
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i)
            c.set(i, j, colour);
    }
}

void line(Canvas& c, int x0, int y0, int x1, int y1, uint8_t colour) {
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        c.set(x0, y0, colour);
        if (x0 == x1 && y0 == y1)
            break;
        // Both tests use the error from before either step, so one pass can move in x and y
        // together. From (0, 0) to (2, 1) this plots (0, 0), (1, 1) and (2, 1), both ends
        // included.
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void capsule(Canvas& c, double ax, double ay, double bx, double by, double ra, double rb,
             const Material& m, double rim) {
    double rmax = std::max(ra, rb);
    int x0 = int(std::floor(std::min(ax, bx) - rmax - 1)),
        x1 = int(std::ceil(std::max(ax, bx) + rmax + 1));
    int y0 = int(std::floor(std::min(ay, by) - rmax - 1)),
        y1 = int(std::ceil(std::max(ay, by) + rmax + 1));
    double vx = bx - ax, vy = by - ay;
    double len2 = vx * vx + vy * vy;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            double px = x + 0.5, py = y + 0.5;
            // t is the place along the axis nearest to the pixel centre. Clamping it to the ends
            // makes the round caps, and when both ends coincide it stays 0, which draws a disc of
            // radius ra.
            double t = len2 > 0 ? ((px - ax) * vx + (py - ay) * vy) / len2 : 0;
            t = clamp01(t);
            double cx = ax + vx * t, cy = ay + vy * t;
            double r = ra + (rb - ra) * t;
            double ox = px - cx, oy = py - cy;
            double d = std::sqrt(ox * ox + oy * oy);
            if (d > r)
                continue;
            double nx = ox / r, ny = oy / r;
            // The offset from the axis gives the sideways part of the normal and nz completes it
            // to unit length. The max keeps rounding at the very edge from putting a negative
            // number under the root.
            double nz = std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny));
            double b = litBrightness(nx, ny, nz);
            // a dark rim only on the side turned from the light, so joints blend on the lit side
            if (d > r - rim && nx * Lx + ny * Ly < 0.2)
                b *= 0.5;
            c.set(x, y, shade(m, b, x, y));
        }
    }
}

void dome(Canvas& c, double cx, double cy, double rx, double ry, const Material& m, double rim) {
    for (int y = int(cy - ry - 1); y <= int(cy + ry + 1); ++y) {
        for (int x = int(cx - rx - 1); x <= int(cx + rx + 1); ++x) {
            // Dividing by the radii maps the ellipse to a unit circle, so it is lit with the
            // normals of a sphere.
            double nx = (x + 0.5 - cx) / rx, ny = (y + 0.5 - cy) / ry;
            double d2 = nx * nx + ny * ny;
            if (d2 > 1)
                continue;
            double nz = std::sqrt(1 - d2);
            double b = litBrightness(nx, ny, nz);
            double d = std::sqrt(d2);
            // The rim is measured on the shorter radius. With radii 10 and 5 and a rim of 1, it
            // starts at d = 0.8, which is 1 pixel wide on the short axis and 2 on the long one.
            if (d * std::min(rx, ry) > std::min(rx, ry) - rim && nx * Lx + ny * Ly < 0.2)
                b *= 0.5;
            c.set(x, y, shade(m, b, x, y));
        }
    }
}

// An empty point list leaves y0 above y1, so the row loop in fillPolygon does not run.
static void scanPolygon(const std::vector<Pt>& pts, int& y0, int& y1) {
    double lo = 1e9, hi = -1e9;
    for (const Pt& p : pts) {
        lo = std::min(lo, p.y);
        hi = std::max(hi, p.y);
    }
    y0 = int(std::floor(lo));
    y1 = int(std::ceil(hi));
}

// Each row is cut at its pixel centres. The crossings are sorted and filled in pairs, so concave
// outlines work and doubly covered areas stay open.
template <typename Fn> static void fillPolygon(const std::vector<Pt>& pts, Fn fn) {
    int y0, y1;
    scanPolygon(pts, y0, y1);
    for (int y = y0; y <= y1; ++y) {
        double sy = y + 0.5;
        std::vector<double> xs;
        for (size_t i = 0; i < pts.size(); ++i) {
            const Pt& a = pts[i];
            const Pt& b = pts[(i + 1) % pts.size()];
            // One end of the edge counts and the other does not, so a vertex lying on the row is
            // not counted twice where the outline passes through it. Level edges never match,
            // which also keeps b.y - a.y from being zero below.
            if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy))
                xs.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            // Only pixels whose centres lie in the span are filled: crossings at 2.2 and 5.5 give
            // x from 2 to 5.
            for (int x = int(std::ceil(xs[i] - 0.5)); x <= int(std::floor(xs[i + 1] - 0.5)); ++x)
                fn(x, y);
        }
    }
}

void polygon(Canvas& c, const std::vector<Pt>& pts, const Material& m, double lightX,
             double lightY) {
    // Brightness falls off across the polygon along (lightX, lightY) from its lit side.
    double lo = 1e9, hi = -1e9;
    for (const Pt& p : pts) {
        double d = p.x * lightX + p.y * lightY;
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    fillPolygon(pts, [&](int x, int y) {
        double d = (x + 0.5) * lightX + (y + 0.5) * lightY;
        // The smallest projection is the brightest, so (lightX, lightY) points away from the
        // light. With (0, 1) and a shape from y 10 to 20, row 10 gets t = 0.95 and row 19 gets
        // 0.05. A shape with no extent that way gets the middle value.
        double t = hi > lo ? (hi - d) / (hi - lo) : 0.5;
        c.set(x, y, shade(m, 0.25 + 0.7 * t, x, y));
    });
}

void polygonFlat(Canvas& c, const std::vector<Pt>& pts, uint8_t colour) {
    fillPolygon(pts, [&](int x, int y) { c.set(x, y, colour); });
}

void outline(Canvas& c, uint8_t colour) {
    // Neighbours are read from the copy; otherwise freshly drawn ring pixels would count as opaque
    // and the ring would spread. A shape touching the canvas border gets no ring on that side, so
    // leave a pixel of margin.
    Canvas copy = c;
    for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) {
            if (copy.get(x, y) != 0)
                continue;
            if (copy.get(x - 1, y) || copy.get(x + 1, y) || copy.get(x, y - 1) ||
                copy.get(x, y + 1))
                c.set(x, y, colour);
        }
    }
}

void blit(Canvas& dst, const Canvas& src, int x, int y) {
    for (int j = 0; j < src.h; ++j) {
        for (int i = 0; i < src.w; ++i) {
            uint8_t v = src.px[size_t(j) * size_t(src.w) + size_t(i)];
            if (v)
                dst.set(x + i, y + j, v);
        }
    }
}

Canvas cropped(const Canvas& c, int* dx, int* dy) {
    // The bounds start inside out, so x1 is still -1 after the scan when no pixel was opaque.
    int x0 = c.w, y0 = c.h, x1 = -1, y1 = -1;
    for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) {
            if (c.px[size_t(y) * size_t(c.w) + size_t(x)]) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    if (x1 < 0) {
        *dx = *dy = 0;
        // An empty picture still yields one transparent pixel, so the result never has zero size.
        return Canvas(1, 1, 0);
    }
    Canvas out(x1 - x0 + 1, y1 - y0 + 1, 0);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            out.px[size_t(y - y0) * size_t(out.w) + size_t(x - x0)] =
                c.px[size_t(y) * size_t(c.w) + size_t(x)];
        }
    }
    *dx = x0;
    *dy = y0;
    return out;
}

Canvas mirrored(const Canvas& c) {
    Canvas out(c.w, c.h, 0);
    for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) {
            // Points tied to the picture must be mirrored in the same way: column 3 of a canvas 10
            // wide moves to column 6.
            out.px[size_t(y) * size_t(c.w) + size_t(c.w - 1 - x)] =
                c.px[size_t(y) * size_t(c.w) + size_t(x)];
        }
    }
    return out;
}

static double hashUnit(int x, int y, uint32_t seed) {
    // The casts to unsigned make negative coordinates and overflow wrap in a defined way. The low
    // 16 bits of the result become a value from 0 to 1, both included.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return double(h & 0xFFFFu) / 65535.0;
}

double noise2(double x, double y, uint32_t seed) {
    // Floor, unlike a plain cast, keeps fx and fy within 0-1 for negative coordinates too.
    int xi = int(std::floor(x)), yi = int(std::floor(y));
    double fx = x - xi, fy = y - yi;
    // The eased weights are flat at both ends, so neighbouring cells join without a visible
    // crease.
    double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    double a = hashUnit(xi, yi, seed), b = hashUnit(xi + 1, yi, seed);
    double c = hashUnit(xi, yi + 1, seed), d = hashUnit(xi + 1, yi + 1, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

double fbm(double x, double y, uint32_t seed, int octaves) {
    double sum = 0, amp = 0.5, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * noise2(x, y, seed + uint32_t(i) * 101u);
        norm += amp;
        amp *= 0.5;
        x *= 2.03;
        y *= 2.03;
    }
    // Dividing by the summed weights, 0.875 for three octaves, brings the result back to 0-1. At
    // least one octave is needed.
    return sum / norm;
}

} // namespace gen
