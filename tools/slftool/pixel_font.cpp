// pixel_font.cpp — the glyphs of the label font and the routine that draws them.
#include "tools/slftool/pixel_font.h"

#include <cstring>

namespace {

// Each row uses its low three bits: A is 2, 5, 7, 5, 5, which draws as .#. #.# ### #.# #.# from
// top to bottom.
struct Glyph {
    char c;
    uint8_t rows[5];
};

// Searched from start to end by glyphRows(), so the order has no effect on the result as long as
// no character appears twice.
const Glyph glyphs[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 3, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 2, 2}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}},
    {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}}, {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}},
    {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}}, {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 2}},
    {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}}, {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}},
    {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}}, {'Q', {2, 5, 5, 6, 3}}, {'R', {6, 5, 6, 5, 5}},
    {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}}, {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}},
    {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}}, {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}},
    {'#', {5, 7, 5, 7, 5}}, {':', {0, 2, 0, 2, 0}}, {'-', {0, 0, 7, 0, 0}}, {'.', {0, 0, 0, 0, 2}},
    {'(', {1, 2, 2, 2, 1}}, {')', {4, 2, 2, 2, 4}}, {'/', {1, 1, 2, 4, 4}}, {'+', {0, 2, 7, 2, 0}},
    {',', {0, 0, 0, 2, 4}}, {'=', {0, 7, 0, 7, 0}}, {'@', {7, 5, 7, 4, 7}},
};

// Returned for unknown characters, so callers always get five readable rows and never a null
// pointer.
const uint8_t blank[5] = {0, 0, 0, 0, 0};

} // namespace

const uint8_t* glyphRows(char c) {
    // The table holds capitals only, so small letters are moved to them before the search.
    if (c >= 'a' && c <= 'z')
        c = char(c - 'a' + 'A');
    for (const Glyph& g : glyphs) {
        if (g.c == c)
            return g.rows;
    }
    return blank;
}

int labelWidth(const char* text, int scale) {
    int n = int(std::strlen(text));
    // The last glyph needs no empty column after it, hence the -1: three characters at scale 2
    // take (3 * 4 - 1) * 2 = 22 pixels. Empty text is handled apart, as the formula would give a
    // negative width.
    return n == 0 ? 0 : (n * GlyphAdvance - 1) * scale;
}

void drawLabel(uint8_t* rgb, int width, int height, int x, int y, const char* text, int scale,
               const uint8_t colour[3]) {
    for (int i = 0; text[i]; ++i) {
        const uint8_t* rows = glyphRows(text[i]);
        for (int r = 0; r < GlyphHeight; ++r) {
            for (int col = 0; col < GlyphWidth; ++col) {
                // The shift brings the column's bit to the lowest place: for row 6, binary 110,
                // columns 0 and 1 are drawn and column 2 is not.
                if (!(rows[r] >> (GlyphWidth - 1 - col) & 1))
                    continue;
                for (int dy = 0; dy < scale; ++dy) {
                    for (int dx = 0; dx < scale; ++dx) {
                        int px = x + (i * GlyphAdvance + col) * scale + dx;
                        int py = y + r * scale + dy;
                        // Tested per pixel, so a label partly outside the picture, even at a
                        // negative x or y, is cut and not wrapped to another row.
                        if (px < 0 || py < 0 || px >= width || py >= height)
                            continue;
                        std::memcpy(rgb + (size_t(py) * width + px) * 3, colour, 3);
                    }
                }
            }
        }
    }
}
