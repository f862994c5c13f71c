// hud.cpp — energy bars as rows of cut gems, the empty socket a lost cell leaves, and the
// fight clock's numerals and frame with an hourglass.
#include "hud.h"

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

Canvas clockDigits() {
    const int w = contract::fight::ClockDigitWidth;
    Canvas c(contract::fight::ClockDigits * w, 18, 0);
    Material m{Gold, 4, 15};
    for (int d = 0; d < contract::fight::ClockDigits; ++d) {
        char ch = char('0' + d);
        for (int gy = 0; gy < 7; ++gy) {
            for (int gx = 0; gx < 5; ++gx) {
                if (glyphPixel(ch, gx, gy)) {
                    for (int sy = 0; sy < 2; ++sy) {
                        for (int sx = 0; sx < 2; ++sx) {
                            int x = d * w + gx * 2 + sx, y = 2 + gy * 2 + sy;
                            double t = 1.0 - double(gy * 2 + sy) / 14.0;
                            c.set(x, y, shade(m, t + (sy == 0 ? 0.15 : 0), x, y));
                        }
                    }
                }
            }
        }
        // a dark drop shadow under each stroke
        for (int y = 17; y >= 1; --y) {
            for (int x = d * w + w - 1; x > d * w; --x) {
                if (c.get(x, y) == 0 && c.get(x - 1, y - 1) && c.get(x - 1, y - 1) != col(Wood, 1))
                    c.set(x, y, col(Wood, 1));
            }
        }
    }
    return c;
}

Canvas clockFrame() {
    Canvas c(73, 22, 0);
    // the colon between minutes and seconds (columns 46-51 of the frame show through)
    for (int dot = 0; dot < 2; ++dot) {
        for (int j = 0; j < 2; ++j) {
            for (int i = 0; i < 2; ++i)
                c.set(48 + i, 2 + dot * 5 + j, col(Gold, 14 - j * 4));
        }
    }
    // an underline bar below the digits
    for (int x = 20; x < 73; ++x) {
        c.set(x, 11, col(Gold, 12));
        c.set(x, 12, col(Gold, 7));
        c.set(x, 13, col(Gold, 3));
    }
    // an hourglass at the left
    for (int j = 0; j < 20; ++j) {
        int half = j < 10 ? 9 - j : j - 10;
        int w = half / 2 + 1;
        for (int i = -w; i <= w; ++i) {
            bool rim = i == -w || i == w;
            bool sand = (j > 2 && j < 9 && j > 9 - half && i > -w && i < w && j > 5) ||
                        (j > 14 && j < 19 && i > -w && i < w);
            c.set(9 + i, 1 + j, rim ? col(Wood, 9) : sand ? col(Sand, 12) : col(Steel, 3));
        }
    }
    for (int i = 3; i <= 15; ++i) {
        c.set(i, 0, col(Wood, 11));
        c.set(i, 21, col(Wood, 7));
    }
    return c;
}

} // namespace gen
