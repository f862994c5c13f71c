// effects.cpp — sparks, shadows and panels.
#include "effects.h"

#include <algorithm>
#include <cmath>

namespace gen {

// Splits the circle into nine equal sectors, each holding one ray, and colours a pixel by how far
// out it lies along its sector's reach. The same seed gives the same spark.
Canvas hitSpark(int r, uint32_t seed) {
    int size = 2 * r + 1;
    Canvas c(size, size, 0);
    Rng rng(seed);
    const int rays = 9;
    double len[rays];
    for (int i = 0; i < rays; ++i)
        len[i] = r * (0.55 + 0.45 * rng.unit());
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            double dx = x - r, dy = y - r;
            double d = std::sqrt(dx * dx + dy * dy);
            // The angle becomes a sector position: atan2 gives -4.5 to 4.5 after scaling, and
            // adding 9 makes it 4.5 to 13.5. It is thus never negative, and the remainder below is
            // a valid index.
            double a = std::atan2(dy, dx) / (2 * 3.14159265) * rays + rays;
            int ray = int(a) % rays;
            double f = a - std::floor(a);
            // A ray has its full length in the middle of its sector (f = 0.5) and a fifth of it at
            // the borders, which makes the points.
            double reach = len[ray] * (1 - std::fabs(f - 0.5) * 1.6);
            // A round core fills the notches between rays near the centre.
            double core = r * 0.3;
            if (d > std::max(reach, core))
                continue;
            double t = 1 - d / std::max(reach, core + 0.01);
            // Runs from level 15 at the centre down to 4 at the tip.
            int level = int(4 + t * 11);
            c.set(x, y, col(Fire, level));
        }
    }
    return c;
}

// Draws an upright cross with a shorter diagonal one. The radius must not be zero, as the level is
// divided by it.
Canvas blockSpark(int r) {
    int size = 2 * r + 1;
    Canvas c(size, size, 0);
    for (int i = -r; i <= r; ++i) {
        // Falls from 15 at the centre to 7 at the tips.
        int level = 15 - std::abs(i) * 8 / r;
        c.set(r + i, r, col(Steel, level));
        c.set(r, r + i, col(Steel, level));
        // With radius 7 the limit is 14 / 3 = 4, so the diagonals reach 3 pixels out.
        if (std::abs(i) < r * 2 / 3) {
            c.set(r + i, r + i, col(Sky, level));
            c.set(r + i, r - i, col(Sky, level));
        }
    }
    // Comes last, since all the arms cross this pixel and would paint over it.
    c.set(r, r, col(Grey, 15));
    return c;
}

Canvas readyFlash(int radius) {
    // eight rays, the upright four long, in gold with a white-hot heart and a dark rim, so it
    // reads on sand and red rock alike: warm where every other flash of the fight is cool
    const int r = radius, size = 2 * r + 3;
    Canvas c(size, size, 0);
    // The canvas has a spare pixel on each side for the rim. Radius 12 gives 27 pixels with the
    // centre at 13; the longest tip falls on 25 and its rim on 26.
    const int m = r + 1; // the centre
    // len must be at least 1 because the level is divided by it, so the flash needs a radius of 2
    // or more for its half-length diagonals.
    auto ray = [&](int dx, int dy, int len) {
        for (int i = 0; i <= len; ++i) {
            int level = 15 - i * 8 / len;
            c.set(m + dx * i, m + dy * i, col(Gold, level));
            if (i < len / 2) { // the long rays are two pixels thick near the heart
                c.set(m + dx * i + (dy != 0), m + dy * i + (dx != 0), col(Gold, level - 1));
            }
        }
    };
    for (int d = 0; d < 4; ++d) {
        static const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
        ray(dx[d], dy[d], r);
        // The two tests give the four diagonals in turn: (1, -1), (1, 1), (-1, -1) and (-1, 1).
        ray(d < 2 ? 1 : -1, d % 2 ? 1 : -1, r / 2);
    }
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i)
            c.set(m + i, m + j, i == 0 && j == 0 ? col(Grey, 15) : col(Fire, 15));
    }
    // the rim: every empty pixel beside a lit one
    Canvas lit = c;
    // Neighbours are tested in the copy; in c itself, freshly drawn rim pixels would count as lit
    // and the rim would spread right and down.
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (lit.get(x, y))
                continue;
            bool near = false;
            for (int k = 0; k < 4 && !near; ++k) {
                static const int ox[4] = {1, -1, 0, 0}, oy[4] = {0, 0, 1, -1};
                int nx = x + ox[k], ny = y + oy[k];
                near = nx >= 0 && ny >= 0 && nx < size && ny < size && lit.get(nx, ny);
            }
            if (near)
                c.set(x, y, Outline);
        }
    }
    return c;
}

Canvas groundShadow(int width, uint8_t colour) {
    int h = width / 6 + 1;
    Canvas c(width, h, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < width; ++x) {
            // Maps pixel centres to -1 to 1 on both axes, so the ellipse is symmetrical for odd
            // and even sizes.
            double nx = (x + 0.5 - width / 2.0) / (width / 2.0),
                   ny = (y + 0.5 - h / 2.0) / (h / 2.0);
            // This is the squared distance, so the solid part below 0.45 reaches about two thirds
            // of the way to the rim.
            double d = nx * nx + ny * ny;
            if (d > 1)
                continue;
            // solid in the middle, a checker toward the rim
            if (d < 0.45 || (x + y) % 2 == 0)
                c.set(x, y, colour);
        }
    }
    return c;
}

Canvas textPanel(int w, int h, uint8_t rim) {
    Canvas c(w, h, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            if (edge) {
                c.set(x, y, rim);
            } else if (x == 1 || y == 1 || x == w - 2 || y == h - 2) {
                c.set(x, y, Outline);
            } else {
                c.set(x, y, (x + y) % 2 ? Outline : col(Steel, 1));
            }
        }
    }
    return c;
}

} // namespace gen

#include "font.h"

namespace gen {

Canvas framedPanel(int w, int h, Ramp rim) {
    Canvas c(w, h, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Distance to the nearest side, which selects the layer: 0 outer line, 1 to 3 bevel, 4
            // inner line, 5 and up the stone.
            int edge = std::min(std::min(x, y), std::min(w - 1 - x, h - 1 - y));
            uint8_t v;
            if (edge == 0) {
                v = Outline;
            } else if (edge <= 3) {
                // The left and top sides catch the light; on the right side it stops at mid-height
                // at the latest, and along the bottom at mid-width.
                bool lit = (x < y + 4 && x < w / 2) || (y < h / 2 && y <= x);
                // From the outside in, lit pixels take levels 11, 10, 9 and shaded ones 5, 4, 3.
                v = col(rim, (lit ? 12 : 6) - edge);
            } else if (edge == 4) {
                v = Outline;
            } else {
                // Noise mottles the stone and the last term darkens it by up to 0.1 toward the
                // foot.
                double t = 0.25 + 0.2 * fbm(x * 0.08, y * 0.08, 77, 3) - 0.1 * double(y) / h;
                v = shade({Steel, 0, 6}, t, x, y);
            }
            c.set(x, y, v);
        }
    }
    // rivets in the corners
    const int rx[4] = {2, w - 3, 2, w - 3}, ry[4] = {2, 2, h - 3, h - 3};
    // The rivets sit in the middle of the bevel, two pixels in, and must follow the fill loop,
    // which would overwrite them.
    for (int i = 0; i < 4; ++i) {
        c.set(rx[i], ry[i], col(Grey, 15));
        c.set(rx[i] + 1, ry[i], col(rim, 4));
        c.set(rx[i], ry[i] + 1, col(rim, 4));
    }
    return c;
}

Canvas logo() {
    const std::string name = "SHIFTFIGHT";
    // The letter scale 4 also sets the canvas size, so change it here and in the drawing call
    // together; Canvas::set drops whatever falls outside.
    Canvas c(textWidth(name, 4) + 8, 7 * 4 + 10, 0);
    drawHeadline(c, 3, 3, name, 4, {Fire, 5, 15}, Outline);
    return c;
}

} // namespace gen
