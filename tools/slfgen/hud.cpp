// hud.cpp — energy bars as rows of cut gems, the empty socket a lost cell leaves, and the
// fight clock's numerals and frame with an hourglass.
#include "hud.h"

#include <string>

#include "common/scene_contract.h"
#include "font.h"

namespace gen {
namespace {

void gem(Canvas& c, int x, int y, Ramp r) {
    // a 7 x 10 cut stone: light facet top left, dark bottom right
    for (int j = 0; j < CellH; ++j) {
        for (int i = 0; i < CellW - 1; ++i) {
            bool corner = (i == 0 || i == CellW - 2) && (j == 0 || j == CellH - 1);
            if (corner)
                continue;
            int level = 9 - j / 2 + (i < 3 ? 2 : 0) - (i > 4 ? 1 : 0);
            if (i == 0 || j == 0)
                level = 13;
            if (i == CellW - 2 || j == CellH - 1)
                level = 4;
            if (i == 2 && j == 2)
                level = 15;
            c.set(x + i, y + j, col(r, level));
        }
    }
}

void socket(Canvas& c, int x, int y) {
    for (int j = 0; j < CellH; ++j) {
        for (int i = 0; i < CellW - 1; ++i) {
            bool corner = (i == 0 || i == CellW - 2) && (j == 0 || j == CellH - 1);
            uint8_t v = corner ? 0 : col(Steel, (i == 0 || j == 0) ? 1 : (i + j) % 5 == 0 ? 3 : 2);
            c.set(x + i, y + j, v);
        }
    }
}

} // namespace

Canvas energyBar(Ramp r) {
    // cells at 8-pixel steps, rows 14 apart (a gap's height and the game's row gap); a thin
    // rail between and below the rows
    const int cells = contract::fight::EnergyRowCells,
              pitch = CellH + contract::fight::EnergyRowGap;
    Canvas c(cells * CellW + 4, 28, 0);
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < cells; ++i)
            gem(c, i * CellW, row * pitch, r);
    }
    for (int x = 0; x < c.w; ++x) {
        c.set(x, 11, col(Steel, 3));
        c.set(x, 12, col(Steel, 1));
        c.set(x, 25, col(Steel, 3));
        c.set(x, 26, col(r, (x / 4) % 2 ? 6 : 8));
    }
    // an end cap on the far side from the screen edge
    int capX = cells * CellW;
    for (int j = 0; j < 27; ++j) {
        for (int i = 0; i < 3; ++i)
            c.set(capX + i, j, col(Gold, i == 0 ? 12 : 7 - j / 6));
    }
    return c;
}

Canvas cellGap() {
    Canvas c(CellW, CellH, 0);
    socket(c, 0, 0);
    return c;
}

namespace {

// The clock's numerals: 4 x 7 glyphs drawn at twice their size, 8 pixels of the 10-pixel cell,
// so the drop shadow fits inside the cell and the last digit keeps a column clear of the
// screen's edge.
const char* const ClockGlyphs[10][7] = {
    {".##.", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."},
    {"..#.", ".##.", "..#.", "..#.", "..#.", "..#.", ".###"},
    {".##.", "#..#", "...#", "..#.", ".#..", "#...", "####"},
    {"###.", "...#", "...#", ".##.", "...#", "...#", "###."},
    {"#..#", "#..#", "#..#", "####", "...#", "...#", "...#"},
    {"####", "#...", "###.", "...#", "...#", "#..#", ".##."},
    {".##.", "#...", "#...", "###.", "#..#", "#..#", ".##."},
    {"####", "...#", "..#.", "..#.", ".#..", ".#..", ".#.."},
    {".##.", "#..#", "#..#", ".##.", "#..#", "#..#", ".##."},
    {".##.", "#..#", "#..#", ".###", "...#", "...#", ".##."},
};

} // namespace

Canvas clockDigits() {
    const int w = contract::fight::ClockDigitWidth;
    Canvas c(contract::fight::ClockDigits * w, 18, 0);
    Material m{Gold, 4, 15};
    for (int d = 0; d < contract::fight::ClockDigits; ++d) {
        for (int gy = 0; gy < 7; ++gy) {
            for (int gx = 0; gx < 4; ++gx) {
                if (ClockGlyphs[d][gy][gx] != '#')
                    continue;
                for (int sy = 0; sy < 2; ++sy) {
                    for (int sx = 0; sx < 2; ++sx) {
                        int x = d * w + gx * 2 + sx, y = 2 + gy * 2 + sy;
                        double t = 1.0 - double(gy * 2 + sy) / 14.0;
                        c.set(x, y, shade(m, t + (sy == 0 ? 0.15 : 0), x, y));
                    }
                }
            }
        }
        // a dark drop shadow under each stroke, one pixel down and right, inside the cell
        for (int y = 17; y >= 1; --y) {
            for (int x = d * w + w - 2; x > d * w; --x) {
                if (c.get(x, y) == 0 && c.get(x - 1, y - 1) && c.get(x - 1, y - 1) != col(Wood, 1))
                    c.set(x, y, col(Wood, 1));
            }
        }
    }
    return c;
}

Canvas clockFrame(const char* opponent, Ramp opponentRamp) {
    Canvas c(73, 22, 0);
    // the colon between minutes and seconds (columns 46-51 of the frame show through)
    for (int dot = 0; dot < 2; ++dot) {
        for (int j = 0; j < 2; ++j) {
            for (int i = 0; i < 2; ++i)
                c.set(48 + i, 1 + dot * 5 + j, col(Gold, 14 - j * 4));
        }
    }
    // a small hourglass at the left, beside the digits
    for (int j = 0; j < 9; ++j) {
        int half = j < 4 ? 4 - j : j - 4;
        int w = half / 2 + 1;
        for (int i = -w; i <= w; ++i) {
            bool rim = i == -w || i == w || j == 0 || j == 8;
            bool sand = !rim && (j >= 6 || (j == 2 && i == 0));
            c.set(10 + i, j, rim ? col(Wood, 9) : sand ? col(Sand, 12) : col(Steel, 3));
        }
    }
    // a gold rule, then the two fighters' names: the hero in his blue, the opponent in his own
    for (int x = 0; x < 73; ++x) {
        c.set(x, 10, col(Gold, 11));
        c.set(x, 11, col(Gold, 5));
    }
    std::string line = std::string("RENN v ") + opponent;
    int x = (73 - textWidth(line)) / 2;
    drawText(c, x, 13, "RENN", col(Blue, 13), Outline);
    drawText(c, x + textWidth("RENN "), 13, "v", col(Grey, 10), Outline);
    drawText(c, x + textWidth("RENN v "), 13, opponent, col(opponentRamp, 13), Outline);
    return c;
}

} // namespace gen
