// palette.h — the game's one palette: sixteen ramps of sixteen colours, dark to light.
//
// Every scene file carries this same palette, so colours never jump when a file is loaded.
// Entry 0 is black and is also the transparent colour of every sprite; entry 1 is the
// near-black used for outlines.
#pragma once

#include <cstdint>

namespace gen {

enum Ramp : uint8_t {
    Grey = 0, // 0 black, 1 outline, up to white
    Skin = 16,
    Blue = 32, // Renn's cloth (the player)
    Red = 48,
    Orange = 64, // Daro's cloth
    Olive = 80,  // Rokka's cloth
    Purple = 96, // Briga's cloth
    Gold = 112,
    Sky = 128, // noon sky
    Sand = 144,
    Canyon = 160, // red rock
    Dusk = 176,   // evening sky, violet to amber
    Wood = 192,
    Green = 208,
    Fire = 224,  // dark red to white heat
    Steel = 240, // cool blue-grey: night, iron, stone shadow
};

constexpr uint8_t Outline = 1;

// Colour n (0-15) of a ramp.
constexpr uint8_t col(Ramp r, int n) {
    return uint8_t(r + (n < 0 ? 0 : n > 15 ? 15 : n));
}

// Fills 768 bytes with the palette (6-bit components).
void makePalette(uint8_t* palette);

} // namespace gen
