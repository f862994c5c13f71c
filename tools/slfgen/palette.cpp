// palette.cpp — the sixteen ramps, each interpolated through a few key colours so that shading
// reads as light falling on one material (cool shadows, warm lights).
#include "palette.h"

#include <cstddef>
#include <vector>

namespace gen {
namespace {

// Builds a 256-colour palette as sixteen evenly sampled gradients. makePalette hands ramp() a
// short list of key colours for each material, and ramp() writes sixteen blended entries from that
// ramp's base index on. Components stay within 0 to 63 because the keys do and a blend lies
// between its two keys.
struct Key {
    int r, g, b;
};

void ramp(uint8_t* palette, int base, const std::vector<Key>& keys) {
    for (int i = 0; i < 16; ++i) {
        double t = double(i) / 15.0 * double(keys.size() - 1);
        size_t k = size_t(t);
        // The last entry lands on the last key: with four keys, i = 15 gives t = 3, so k steps
        // back to 2 and f becomes 1. Otherwise keys[k + 1] would read past the end. A ramp needs
        // at least two keys.
        if (k >= keys.size() - 1)
            k = keys.size() - 2;
        double f = t - double(k);
        const Key& a = keys[k];
        const Key& b = keys[k + 1];
        uint8_t* p = palette + 3 * (base + i);
        p[0] = uint8_t(a.r + (b.r - a.r) * f + 0.5);
        p[1] = uint8_t(a.g + (b.g - a.g) * f + 0.5);
        p[2] = uint8_t(a.b + (b.b - a.b) * f + 0.5);
    }
}

} // namespace

void makePalette(uint8_t* palette) {
    ramp(palette, Grey, {{3, 3, 5}, {3, 3, 5}, {20, 20, 24}, {42, 42, 46}, {63, 63, 63}});
    // Must follow the Grey ramp, which has just written 3, 3, 5 here. Its doubled first key keeps
    // entries 1 to 3 at that near-black.
    palette[0] = palette[1] = palette[2] = 0;
    ramp(palette, Skin, {{10, 4, 4}, {30, 15, 10}, {48, 30, 20}, {62, 50, 40}});
    ramp(palette, Blue, {{3, 3, 10}, {8, 13, 32}, {18, 32, 54}, {42, 54, 63}});
    ramp(palette, Red, {{10, 1, 3}, {34, 5, 6}, {56, 18, 10}, {63, 46, 34}});
    ramp(palette, Orange, {{12, 5, 3}, {36, 18, 6}, {54, 36, 12}, {63, 56, 36}});
    ramp(palette, Olive, {{5, 6, 5}, {17, 20, 11}, {32, 36, 20}, {54, 56, 40}});
    ramp(palette, Purple, {{6, 2, 10}, {21, 7, 28}, {40, 18, 46}, {60, 44, 62}});
    ramp(palette, Gold, {{14, 7, 1}, {40, 26, 3}, {58, 46, 10}, {63, 63, 42}});
    ramp(palette, Sky, {{16, 28, 52}, {28, 40, 60}, {44, 52, 63}, {58, 61, 63}});
    ramp(palette, Sand, {{20, 11, 5}, {40, 26, 12}, {55, 41, 22}, {63, 57, 40}});
    ramp(palette, Canyon, {{9, 4, 4}, {28, 11, 7}, {45, 23, 12}, {60, 42, 27}});
    ramp(palette, Dusk, {{7, 4, 15}, {24, 10, 30}, {48, 18, 30}, {62, 38, 20}, {63, 58, 38}});
    ramp(palette, Wood, {{7, 4, 3}, {21, 11, 5}, {37, 23, 11}, {54, 42, 26}});
    ramp(palette, Green, {{2, 7, 4}, {8, 20, 10}, {20, 38, 16}, {44, 58, 30}});
    ramp(palette, Fire, {{16, 0, 1}, {44, 8, 0}, {62, 30, 2}, {63, 56, 12}, {63, 63, 52}});
    ramp(palette, Steel, {{2, 2, 5}, {7, 9, 17}, {18, 22, 33}, {38, 42, 52}});
}

} // namespace gen
