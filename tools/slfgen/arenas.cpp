// arenas.cpp — painted backgrounds: skies in dithered gradients, layered land lit from the
// upper left, textures from seeded noise.
#include "arenas.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace gen {
namespace {

void skyGradient(Canvas& c, int y0, int y1, const Material& m, double t0, double t1) {
    for (int y = y0; y < y1; ++y) {
        for (int x = 0; x < c.w; ++x) {
            double t = t0 + (t1 - t0) * double(y - y0) / double(y1 - y0);
            c.set(x, y, shadeSmooth(m, t, x, y));
        }
    }
}

void sun(Canvas& c, int cx, int cy, int r, const Material& disc, const Material& halo, int haloR) {
    for (int y = cy - haloR; y <= cy + haloR; ++y) {
        for (int x = cx - haloR; x <= cx + haloR; ++x) {
            double d = std::sqrt(double((x - cx) * (x - cx) + (y - cy) * (y - cy)));
            if (d <= r) {
                c.set(x, y, shade(disc, 1.0 - d / r * 0.3, x, y));
            } else if (d <= haloR) {
                double t = 1 - (d - r) / (haloR - r);
                if (t * 16 > bayer(x, y) + 4)
                    c.set(x, y, shadeSmooth(halo, 0.5 + 0.5 * t, x, y));
            }
        }
    }
}

} // namespace

uint8_t arenaShadow(int arena) {
    switch (arena) {
    case 0:
        return col(Sand, 3);
    case 1:
        return col(Canyon, 1);
    default:
        return col(Wood, 1);
    }
}

Canvas dunesArena() {
    Canvas c(ViewW, ViewH, 0);
    skyGradient(c, 0, 100, {Sky, 0, 14}, 0.0, 1.25);
    sun(c, 62, 20, 8, {Gold, 12, 15}, {Sky, 10, 15}, 22);
    // a thin line of far hazy mesas on the horizon
    for (int x = 0; x < ViewW; ++x) {
        double h = 62 + 6 * fbm(x * 0.02, 1.5, 7, 3) + (x > 200 && x < 250 ? -5 : 0);
        for (int y = int(h); y < 100; ++y)
            c.set(x, y, shadeSmooth({Sky, 5, 11}, 0.4 + 0.3 * (y - h) / 15.0, x, y));
    }
    // three rows of dunes, each nearer row lower, larger and warmer. Every dune has a long
    // windward slope toward the sun (lit) and a steep lee face (in shadow), split by a crest.
    struct Dune {
        double cx, cy, wl, wr;
    };
    struct Row {
        int lo, hi;
        double floor;
        std::vector<Dune> dunes;
    };
    const Row rows[] = {
        {7, 12, 84, {{30, 70, 60, 30}, {120, 66, 70, 34}, {205, 71, 50, 26}, {300, 64, 80, 40}}},
        {5, 13, 100, {{-10, 80, 60, 40}, {80, 76, 80, 44}, {190, 82, 70, 36}, {276, 74, 70, 50}}},
        {4, 14, 116, {{40, 94, 90, 60}, {170, 98, 100, 50}, {300, 92, 90, 60}}},
    };
    for (const Row& r : rows) {
        for (int x = 0; x < ViewW; ++x) {
            double top = r.floor;
            double crestX = 0, left = 0;
            for (const Dune& d : r.dunes) {
                double dx = x - d.cx;
                double u = dx < 0 ? -dx / d.wl : dx / d.wr;
                double y =
                    d.cy + (r.floor - d.cy) * std::pow(std::min(u, 1.0), dx < 0 ? 1.7 : 1.15);
                if (y < top) {
                    top = y;
                    crestX = d.cx;
                    left = dx < 0 ? 1 : 0;
                }
            }
            for (int y = int(top); y < ViewH; ++y) {
                double depth = (y - top) / 26.0;
                double t = left ? 0.8 - depth * 0.25 : 0.44 - depth * 0.1;
                if (std::fabs(x - crestX) < 1.0 && y - top < 4)
                    t = 0.95; // the crest catches the light
                if (y - top < 1.0)
                    t += 0.12;
                t += 0.06 * (fbm(x * 0.08, y * 0.3, 5, 2) - 0.5);
                c.set(x, y, shade({Sand, r.lo, r.hi}, t, x, y));
            }
        }
    }
    // the arena floor: flat sand with wind ripples
    for (int y = 112; y < ViewH; ++y) {
        for (int x = 0; x < ViewW; ++x) {
            double ripple = std::sin(x * 0.35 + y * 1.7 + 2.0 * fbm(x * 0.05, y * 0.2, 3, 2) * 3);
            double t =
                0.55 + 0.12 * ripple + 0.15 * fbm(x * 0.04, y * 0.1, 9, 3) - (y - 112) * 0.006;
            if (y < 115)
                t += (115 - y) * 0.06;
            c.set(x, y, shade({Sand, 5, 13}, t, x, y));
        }
    }
    // a half-buried stone head of an old statue, and two weathered pillars
    auto pillar = [&](int x0, int top, int w, int bottom) {
        for (int y = top; y < bottom; ++y) {
            for (int x = x0; x < x0 + w; ++x) {
                double u = double(x - x0) / w;
                double t = 0.85 - u * 0.7 + 0.15 * fbm(x * 0.3, y * 0.3, 21, 2);
                if ((y - top) % 9 == 0)
                    t -= 0.3;
                c.set(x, y, shade({Canyon, 6, 14}, t, x, y));
            }
        }
        for (int x = x0 - 2; x < x0 + w + 2; ++x) {
            for (int y = top - 3; y < top; ++y)
                c.set(x, y, shade({Canyon, 6, 14}, 0.9 - double(x - x0) / w * 0.6, x, y));
        }
    };
    pillar(268, 58, 9, 98);
    pillar(292, 70, 8, 101);
    pillar(18, 66, 8, 100);
    // the pillar bases sink into the sand
    for (int x = 10; x < 310; ++x) {
        for (int y = 97; y < 103; ++y) {
            if ((x > 14 && x < 30) || (x > 262 && x < 304)) {
                if (y >= 100 - int(2 * std::sin(x * 0.4)))
                    c.set(x, y, shade({Sand, 5, 13}, 0.55, x, y));
            }
        }
    }
    // scattered pebbles
    Rng rng(11);
    for (int i = 0; i < 60; ++i) {
        int x = rng.range(ViewW), y = 114 + rng.range(19);
        c.set(x, y, col(Sand, 3));
        c.set(x + 1, y, col(Sand, 13));
    }
    return c;
}

Canvas canyonArena() {
    Canvas c(ViewW, ViewH, 0);
    skyGradient(c, 0, 70, {Sky, 1, 13}, 0.1, 0.9);
    // a far canyon wall in blue-red haze
    for (int x = 0; x < ViewW; ++x) {
        double h = 30 + 18 * fbm(x * 0.012, 0.5, 5, 4);
        for (int y = int(h); y < 100; ++y) {
            double strata = std::sin(y * 0.9 + fbm(x * 0.05, y * 0.05, 8, 2) * 4);
            double t = 0.55 + 0.12 * strata - (y - h) * 0.004 +
                       (std::fmod(x * 0.07 + y * 0.01, 1.0) < 0.08 ? -0.2 : 0);
            c.set(x, y, shade({Canyon, 7, 13}, t, x, y));
        }
    }
    // near walls, left and right, in deeper red with strong strata and cracks
    for (int x = 0; x < ViewW; ++x) {
        for (int y = 0; y < 112; ++y) {
            double wl = 70 + 18 * fbm(y * 0.05, 0.2, 14, 3) - y * 0.05;
            double wr = 246 - 20 * fbm(y * 0.05, 3.2, 15, 3) + y * 0.04;
            bool left = x<wl, right = x> wr;
            if (!left && !right)
                continue;
            double face = left ? (wl - x) : (x - wr);
            double strata = std::sin(y * 0.55 + 3 * fbm(x * 0.04, y * 0.03, 16, 3));
            double t = 0.5 + 0.15 * strata + 0.2 * fbm(x * 0.15, y * 0.15, 17, 3) - 0.1;
            if (left) {
                t += face < 4 ? 0.25 : 0.0; // sunlit lip of the left wall
            } else {
                t -= face < 3 ? 0.2 : 0.05; // the right wall stands in its own shadow
            }
            if (fbm(x * 0.08, y * 0.02, 18, 2) > 0.68)
                t -= 0.3; // cracks
            c.set(x, y, shade({Canyon, 2, 12}, t, x, y));
        }
    }
    // the canyon floor: packed red earth and flat stones
    for (int y = 100; y < ViewH; ++y) {
        for (int x = 0; x < ViewW; ++x) {
            double t = 0.45 + 0.2 * fbm(x * 0.08, y * 0.25, 19, 3) + (y < 104 ? 0.15 : 0) -
                       (y - 100) * 0.004;
            c.set(x, y, shade({Canyon, 3, 11}, t, x, y));
        }
    }
    // boulders lit from the upper left
    struct Rock {
        double x, y, rx, ry;
    };
    const Rock rocks[] = {{24, 106, 20, 12},
                          {50, 112, 10, 7},
                          {292, 104, 22, 16},
                          {266, 113, 9, 6},
                          {150, 101, 7, 3}};
    for (const Rock& r : rocks)
        dome(c, r.x, r.y, r.rx, r.ry, {Canyon, 2, 12}, 1.0);
    // a quarry crane: two posts and a beam, with a hanging rope and hook
    for (int y = 40; y < 104; ++y) {
        for (int x = 228; x < 233; ++x)
            c.set(x, y, shade({Wood, 2, 12}, 0.9 - (x - 228) * 0.17, x, y));
    }
    for (int x = 200; x < 236; ++x) {
        for (int y = 40; y < 44; ++y)
            c.set(x, y, shade({Wood, 2, 12}, 0.9 - (y - 40) * 0.2, x, y));
    }
    line(c, 206, 44, 206, 70, col(Wood, 10));
    line(c, 205, 70, 208, 73, col(Steel, 10));
    line(c, 208, 73, 206, 76, col(Steel, 8));
    line(c, 228, 50, 214, 42, col(Wood, 6));
    // loose pebbles
    Rng rng(23);
    for (int i = 0; i < 70; ++i) {
        int x = rng.range(ViewW), y = 106 + rng.range(27);
        c.set(x, y, col(Canyon, 2));
        c.set(x - 1, y - 1, col(Canyon, 11));
    }
    return c;
}

Canvas bridgeArena() {
    Canvas c(ViewW, ViewH, 0);
    skyGradient(c, 0, 96, {Dusk, 0, 15}, 0.05, 1.0);
    sun(c, 238, 60, 14, {Fire, 11, 15}, {Dusk, 11, 15}, 26);
    // far ranges, each nearer one darker
    for (int layer = 0; layer < 3; ++layer) {
        for (int x = 0; x < ViewW; ++x) {
            double base = 70 + layer * 10;
            double h = base -
                       22 * fbm(x * (0.01 + layer * 0.006), layer * 3.0, 31 + uint32_t(layer), 4) +
                       10;
            for (int y = int(h); y < ViewH; ++y) {
                double t = 0.3 - layer * 0.12 + (y - h) * -0.002;
                Material m = layer == 0 ? Material{Dusk, 1, 6} : Material{Steel, 0, 4};
                c.set(x, y, shade(m, t + 0.2 * fbm(x * 0.1, y * 0.1, 40, 2), x, y));
            }
        }
    }
    // mist in the chasm below the bridge
    for (int y = 104; y < ViewH; ++y) {
        for (int x = 0; x < ViewW; ++x) {
            if ((fbm(x * 0.02, y * 0.1, 44, 3) - 0.45) * 40 > bayer(x, y))
                c.set(x, y, col(Dusk, 4));
        }
    }
    // the deck: planks seen from a little above, front edge toward the viewer
    const int deckTop = 114, deckBottom = 129;
    Rng rng(51);
    int x = 0;
    while (x < ViewW) {
        int w = 6 + rng.range(3);
        int sag = rng.range(2);
        int level = 6 + rng.range(4);
        for (int px = x; px < x + w - 1 && px < ViewW; ++px) {
            for (int y = deckTop + sag; y < deckBottom + sag; ++y) {
                double t = (level + (px == x ? 3 : 0) - (y - deckTop) * 0.15) / 15.0;
                if (fbm(px * 0.5, y * 0.08, 52, 2) > 0.62)
                    t -= 0.15; // wood grain
                c.set(px, y, shade({Wood, 1, 14}, t, px, y));
            }
        }
        for (int y = deckTop + sag; y < deckBottom + sag + 2; ++y)
            c.set(x + w - 1, y, col(Wood, 1));
        x += w;
    }
    // the plank ends toward the viewer, and the dark below
    for (int px = 0; px < ViewW; ++px) {
        c.set(px, deckBottom + 1, col(Wood, 3));
        c.set(px, deckBottom + 2, col(Wood, 1));
    }
    // hand ropes sagging between the posts, with hangers down to the deck
    auto rope = [&](int yEnd, int sag, int level) {
        for (int px = 0; px < ViewW; ++px) {
            double u = (px - 160.0) / 160.0;
            int y = int(yEnd + sag * (1 - u * u));
            c.set(px, y, col(Wood, level));
            c.set(px, y + 1, col(Wood, level - 4));
            if (px % 22 == 11) {
                for (int yy = y + 2; yy < deckTop; ++yy)
                    c.set(px, yy, col(Wood, level - 3));
            }
        }
    };
    rope(74, 18, 12);
    // posts at both ends
    for (int side = 0; side < 2; ++side) {
        int px0 = side == 0 ? 2 : 308;
        for (int y = 60; y < deckBottom + 3; ++y) {
            for (int px = px0; px < px0 + 10; ++px)
                c.set(px, y, shade({Wood, 1, 12}, 0.85 - (px - px0) * 0.08, px, y));
        }
        for (int px = px0 - 1; px < px0 + 11; ++px)
            c.set(px, 60, col(Wood, 12));
    }
    // lanterns glowing on the posts
    for (int side = 0; side < 2; ++side) {
        int lx = side == 0 ? 7 : 313;
        dome(c, lx, 56, 3, 4, {Fire, 9, 15}, 0.5);
    }
    return c;
}

} // namespace gen
