// vga_look.h — the picture as a VGA monitor showed it: its 200 rows double-scanned into 400 scan
// lines with darker gaps between them, an aperture mask of red, green and blue stripes, soft
// beam edges across, and a glow of light bleeding round bright pixels.
//
// The scan lines and the mask need room: a scan line under 2 device pixels tall cannot be drawn
// on the pixel grid (its gaps would beat with the rows into broad bands), and the narrowest mask
// (3-pixel stripes) is then as coarse as the picture's own pixels and reads as a texture over it.
// Both fade in from 2 to 3 device pixels a scan line (a picture 800 to 1200 rows tall) and are
// full from there; below, the look is the soft edges and the glow alone.
//
// A plan holds, for every output row, the two picture rows whose beams light it and their
// weights, and for every output column the two picture columns it mixes with the mask's weight
// for each channel; the lines (the picture rows drawn across at full brightness, and their glow)
// are kept and made again only where the picture or its glow changed, so a frame is per-row
// mixes of kept lines, and only the output rows a changed line reaches need drawing. Pixels are
// 0xAARRGGBB words (bytes B, G, R, A in memory), as picture_scale.h's.
#pragma once

#include <cstdint>

namespace port {

// The widest or tallest box the look takes; a larger box is shown without it.
constexpr int VgaMaxSize = 4096;
// The glow is worked out at half the picture's size each way.
constexpr int VgaGlowWidth = 160;
constexpr int VgaGlowHeight = 100;

struct VgaPlan {
    int width, height;
    // How far the scan lines and the mask are drawn, 0 (off) .. 128 (full).
    uint8_t strength;
    // Output row y: picture rows top[y] and bottom[y] (the same row, or the next), weighing
    // topWeight[y] / 128 and bottomWeight[y] / 128 (their sum under 2); glowRow[y] is the
    // picture row whose glow it shows.
    uint8_t top[VgaMaxSize], bottom[VgaMaxSize], topWeight[VgaMaxSize], bottomWeight[VgaMaxSize];
    uint8_t glowRow[VgaMaxSize];
    // Output column x: picture columns left[x] and right[x]; byte c of its pixel takes
    // leftWeight[4x + c] / 128 of the first and rightWeight[4x + c] / 128 of the second (the mask
    // and its make-up of brightness are in these).
    uint16_t left[VgaMaxSize], right[VgaMaxSize];
    uint8_t leftWeight[VgaMaxSize * 4], rightWeight[VgaMaxSize * 4];
    // Output column x of the glow: glow columns glowLeft[x] and glowLeft[x] + 1, the second
    // weighing glowWeight[4x + c] / 128 (the same for the four bytes) and the first
    // glowStay[4x + c] / 128.
    uint8_t glowLeft[VgaMaxSize];
    uint8_t glowWeight[VgaMaxSize * 4], glowStay[VgaMaxSize * 4];
};

// The kept lines, each plan.width pixels of a row VgaMaxSize wide.
struct VgaLines {
    uint8_t core[200][VgaMaxSize * 4];               // a picture row drawn across, mask and all
    uint8_t glow[200][VgaMaxSize * 4];               // the glow about it
    uint8_t glowWide[VgaGlowHeight][VgaMaxSize * 4]; // each glow row spread across
    uint8_t low[VgaGlowHeight][VgaGlowWidth * 4];    // the glow as last worked out
    bool valid;
};

// Fills the tables for a box of width x height (each clamped to 1 .. VgaMaxSize).
void planVgaLook(VgaPlan& plan, int width, int height);

// The glow of a picture (320 x 200 words) at VgaGlowWidth x VgaGlowHeight, bytes B, G, R, A
// (A always 255): the bright parts, blurred.
void vgaGlow(const uint32_t* picture, uint8_t* low);

// Brings the lines up to the picture. changed (200 flags) says which picture rows changed (all
// of them when whole, or when the lines hold nothing yet); it comes back also marking the rows
// whose glow changed, which is every row whose output rows need drawing.
void vgaUpdate(const VgaPlan& plan, VgaLines& lines, const uint32_t* picture, bool* changed,
               bool whole);

// Whether output row y shows a row marked in changed.
inline bool vgaRowTouched(const VgaPlan& plan, const bool* changed, int y) {
    return changed[plan.top[y]] || changed[plan.bottom[y]] || changed[plan.glowRow[y]];
}

// Output rows [first, last) of the box, its whole width: row y at out + y * pitch bytes.
void vgaRows(const VgaPlan& plan, const VgaLines& lines, uint8_t* out, int pitch, int first,
             int last);

// What the scan lines and the mask make of each output pixel's brightness, for a renderer to
// multiply the scaled picture by: half the factor (0 .. 2 as 0 .. 255), bytes B, G, R, A, or R,
// G, B, A when rgba. Row y at out + y * pitch bytes.
void vgaShade(const VgaPlan& plan, uint8_t* out, int pitch, bool rgba);

} // namespace port
