// The sprite blitters against the examples the game's pictures rely on, one table.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gfx/sprite_blit.h"

namespace {

using BlitFn = void (*)(Image, int16_t, int16_t, uint16_t, uint16_t, uint8_t*);

// An Image record of one row holding the pixel values 1..w (so a value names its column + 1).
std::vector<uint8_t> rowImage(int w, int h = 1) {
    // The record is a 4-byte header, width then height with the low byte first, followed by the
    // pixels row by row. Pixel value 0 is transparent, so columns are stored as column + 1; widths
    // must stay at 255 or less or the value would wrap to 0.
    std::vector<uint8_t> rec(4 + size_t(w) * h);
    rec[0] = uint8_t(w);
    rec[1] = uint8_t(w >> 8);
    rec[2] = uint8_t(h);
    rec[3] = uint8_t(h >> 8);
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c)
            rec[4 + r * w + c] = uint8_t(c + 1);
    }
    return rec;
}

// The source columns drawn into work-buffer row `row`, from column 0 on, until the first
// untouched pixel.
std::vector<int> drawnColumns(const uint8_t* work, int row, int from) {
    std::vector<int> cols;
    // Works only on a buffer that was cleared to 0 and a picture without holes, since the first 0
    // ends the scan. Subtracting 1 turns a pixel value back into its source column.
    for (int c = from; c < WorkWidth && work[row * WorkWidth + c] != 0; ++c)
        cols.push_back(work[row * WorkWidth + c] - 1);
    return cols;
}

struct RowCase {
    const char* name;
    BlitFn fn;
    int width;
    // n drops the last of n columns when shrinking and doubles the last of n when enlarging; an n
    // above the width leaves the size unchanged.
    uint16_t factor;
    // Where the picture's left edge goes; a negative x cuts that many output pixels off the left.
    int16_t x;
    std::vector<int> expected; // source columns from max(x, 0) on
};

TEST(SpriteBlit, RowPatternsMatchTheExamples) {
    const RowCase cases[] = {
        {"shrink 3 of 10", drawShrunk, 10, 3, 0, {0, 1, 3, 4, 6, 7, 9}},
        {"shrink 2 of 10", drawShrunk, 10, 2, 0, {0, 2, 4, 6, 8}},
        {"enlarge 2 of 5", drawEnlarged, 5, 2, 0, {0, 1, 1, 2, 3, 3, 4}},
        {"enlarge 1 of 3", drawEnlarged, 3, 1, 0, {0, 0, 1, 1, 2, 2}},
        {"mirrored enlarge 2 of 4", drawEnlargedMirrored, 4, 2, 0, {3, 2, 2, 1, 0, 0}},
        {"plain enlarge 2 of 4", drawEnlarged, 4, 2, 0, {0, 1, 1, 2, 3, 3}},
        {"mirrored shrink 2 of 10", drawShrunkMirrored, 10, 2, 0, {9, 7, 5, 3, 1}},
        {"left cut restarts the groups", drawShrunk, 10, 3, -1, {1, 2, 4, 5, 7, 8}},
        {"enlarge 2 cut by 4", drawEnlarged, 10, 2, -4, {2, 3, 3, 4, 5, 5, 6, 7, 7, 8, 9}},
        {"enlarge 2 cut by 1", drawEnlarged, 5, 2, -1, {0, 1, 1, 2, 3, 3}},
        {"natural size", drawEnlarged, 12, 255, 3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"natural size cut by 1 drops the last column", drawEnlarged, 6, 255, -1, {0, 1, 2, 3, 4}},
        {"mirrored natural size", drawEnlargedMirrored, 5, 255, 0, {4, 3, 2, 1, 0}},
        {"mirrored doubled", drawEnlargedMirrored, 3, 1, 0, {2, 2, 1, 1, 0, 0}},
        {"shrink 1 pixel", drawShrunk, 1, 7, 0, {0}},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> rec = rowImage(c.width);
        std::vector<uint8_t> work(WorkBytes, 0);
        // The vertical factor 255 is larger than the one-row height, so the row is neither dropped
        // nor doubled and only the horizontal pattern is under test.
        c.fn(Image{rec.data()}, c.x, 0, c.factor, 255, work.data());
        EXPECT_EQ(drawnColumns(work.data(), 0, c.x > 0 ? c.x : 0), c.expected);
    }
}

// A slow model of every routine, written straight from the group rules, to compare the fast
// loops with on every factor, width and cut.
int modelIndex(bool shrink, int factor, int j) {
    // Groups of factor - 1 kept pixels are followed by one skipped. With factor 3, j = 0..4 gives
    // 0, 1, 3, 4, 6. Factor 1 would divide by zero, so callers must not shrink by it.
    if (shrink) {
        int g = factor - 1;
        return j + j / g;
    }
    // Groups of factor source pixels fill factor + 1 output pixels, the last one twice. With
    // factor 2, j = 0..5 gives 0, 1, 1, 2, 3, 3.
    int g = j / (factor + 1), t = j % (factor + 1);
    return g * factor + (t < factor ? t : factor - 1);
}

// The source index at which drawing starts once k output pixels are cut off, for k of 1 or more.
// The groups then begin afresh from there. Shrinking by 3 with k = 1 enters at 1; enlarging by 2
// enters at 2 for k = 4, but still at 0 for k = 1, so there a cut of one pixel costs the far end a
// column instead.
int modelEntry(bool shrink, int factor, int k) {
    if (shrink)
        return k + k / (factor - 1);
    return (k - 1) - (k - 1) / (factor + 1);
}

void modelBlit(bool shrink, bool mirrored, const std::vector<uint8_t>& rec, int x, int y, int fx,
               int fy, uint8_t* work) {
    int w = rec[0] | rec[1] << 8, h = rec[2] | rec[3] << 8;
    // The division rounds down, so an incomplete group neither loses nor gains a pixel: 10 shrunk
    // by 3 gives 7, and 5 enlarged by 2 gives 7.
    int outW = shrink ? w - w / fx : w + w / fx;
    int outH = shrink ? h - h / fy : h + h / fy;
    for (int j = 0; j < outH; ++j) {
        int dy = y + j;
        if (dy < 0 || dy >= WorkHeight)
            continue;
        int k = y < 0 ? -y : 0;
        // The entry point and the restarted pattern are added, because a cut picture is not just
        // the uncut one shifted. Columns below follow the same rule.
        int sy = (y < 0 ? modelEntry(shrink, fy, k) : 0) + modelIndex(shrink, fy, j - k);
        if (j < k)
            continue;
        for (int i = 0; i < outW; ++i) {
            int dx = x + i;
            int kx = x < 0 ? -x : 0;
            if (i < kx || dx >= WorkWidth)
                continue;
            int sx = (x < 0 ? modelEntry(shrink, fx, kx) : 0) + modelIndex(shrink, fx, i - kx);
            if (sx >= w || sy >= h)
                continue;
            // Mirroring comes after the cut and the scaling, so a left cut on a mirrored picture
            // removes columns from the source's right end.
            int col = mirrored ? w - 1 - sx : sx;
            uint8_t v = rec[4 + sy * w + col];
            if (v)
                work[dy * WorkWidth + dx] = v;
        }
    }
}

TEST(SpriteBlit, FastLoopsEqualTheGroupRulesEverywhere) {
    struct Routine {
        BlitFn fn;
        bool shrink, mirrored;
    } routines[] = {{drawShrunk, true, false},
                    {drawShrunkMirrored, true, true},
                    {drawEnlarged, false, false},
                    {drawEnlargedMirrored, false, true}};
    // Pixels with holes (0) so transparency shows, odd sizes so remainders show.
    const int sizes[][2] = {{1, 1}, {7, 5}, {37, 23}, {60, 100}, {130, 41}};
    // 1 doubles everything, while 255 exceeds all the widths and heights above and so means
    // natural size.
    const int factors[] = {1, 2, 3, 4, 12, 13, 40, 255};
    // The ends matter most: -200 puts most pictures wholly off the left, and 319 leaves only the
    // last column of the buffer.
    const int xs[] = {-200, -70, -33, -5, -1, 0, 3, 250, 300, 319};
    const int ys[] = {-120, -9, -1, 0, 2, 60, 132};
    int compared = 0;
    for (const Routine& r : routines) {
        for (auto& size : sizes) {
            int w = size[0], h = size[1];
            std::vector<uint8_t> rec(4 + size_t(w) * h);
            rec[0] = uint8_t(w), rec[1] = uint8_t(w >> 8), rec[2] = uint8_t(h), rec[3] = 0;
            // Pixels whose index is a multiple of 5 become holes; the rest run from 1 to 251 and
            // so are never taken for transparent.
            for (int i = 0; i < w * h; ++i)
                rec[4 + i] = (i * 7 % 5 == 0) ? 0 : uint8_t(1 + i % 251);
            for (int f : factors) {
                // The shrink model divides by factor - 1.
                if (r.shrink && f < 2)
                    continue;
                for (int x : xs) {
                    for (int y : ys) {
                        std::vector<uint8_t> fast(WorkBytes, 0xEE), slow(WorkBytes, 0xEE);
                        r.fn(Image{rec.data()}, int16_t(x), int16_t(y), uint16_t(f), uint16_t(f),
                             fast.data());
                        modelBlit(r.shrink, r.mirrored, rec, x, y, f, f, slow.data());
                        // Comparing the whole buffer, not just the picture's area, also catches
                        // writes that stray outside it.
                        ASSERT_EQ(0, std::memcmp(fast.data(), slow.data(), WorkBytes))
                            << "w=" << w << " h=" << h << " f=" << f << " x=" << x << " y=" << y
                            << " shrink=" << r.shrink << " mirrored=" << r.mirrored;
                        ++compared;
                    }
                }
            }
        }
    }
    // The lists give 10500 combinations: 4900 shrinking and 5600 enlarging. The floor catches an
    // edit that leaves the loops with next to nothing to compare.
    EXPECT_GT(compared, 1000);
}

TEST(SpriteBlit, EdgesAndTransparency) {
    std::vector<uint8_t> rec = rowImage(50, 4);
    std::vector<uint8_t> work(WorkBytes, 0);
    // y = 132 draws one row, y = 133 nothing.
    drawEnlarged(Image{rec.data()}, 0, 132, 255, 255, work.data());
    EXPECT_EQ(work[132 * WorkWidth], 1);
    EXPECT_EQ(work[131 * WorkWidth], 0);
    // Cleared again so that the counts of zeros below can prove that nothing was drawn.
    std::fill(work.begin(), work.end(), 0);
    drawEnlarged(Image{rec.data()}, 0, 133, 255, 255, work.data());
    EXPECT_EQ(std::count(work.begin(), work.end(), 0), WorkBytes);
    // Bottom edge exactly 0 and right edge exactly 0: nothing.
    drawEnlarged(Image{rec.data()}, 0, -4, 255, 255, work.data());
    drawEnlarged(Image{rec.data()}, -50, 0, 255, 255, work.data());
    EXPECT_EQ(std::count(work.begin(), work.end(), 0), WorkBytes);
    // x = 300 with a 50-wide picture writes columns 300..319 only.
    drawEnlarged(Image{rec.data()}, 300, 0, 255, 255, work.data());
    EXPECT_EQ(work[319], 20);
    EXPECT_EQ(work[WorkWidth], 0); // row 1 column 0 untouched: nothing wrapped around
    // A doubled 0 leaves both destination pixels alone.
    std::vector<uint8_t> holes = rowImage(3);
    // Index 5 is the middle pixel: 4 header bytes, then column 1.
    holes[5] = 0;
    std::vector<uint8_t> bg(WorkBytes, 9);
    drawEnlarged(Image{holes.data()}, 0, 0, 1, 1, bg.data());
    // Factor 1 doubles both ways, so the single row 1, 0, 3 must appear in two rows, with the
    // background 9 showing through the hole.
    const uint8_t expected[6] = {1, 1, 9, 9, 3, 3};
    EXPECT_EQ(0, std::memcmp(bg.data(), expected, 6));
    EXPECT_EQ(0, std::memcmp(bg.data() + WorkWidth, expected, 6));
}

TEST(SpriteBlit, NaturalSizeWritesExactlyTheOpaquePixels) {
    std::vector<uint8_t> rec(4 + 100 * 80);
    rec[0] = 100, rec[2] = 80;
    // As 100 is not a multiple of 3, the holes shift sideways from row to row instead of forming
    // columns.
    for (int i = 0; i < 8000; ++i)
        rec[4 + i] = uint8_t(i % 3 == 0 ? 0 : 1 + i % 200);
    std::vector<uint8_t> work(WorkBytes, 0xAA);
    drawEnlarged(Image{rec.data()}, 10, 20, 255, 255, work.data());
    for (int y = 0; y < WorkHeight; ++y) {
        for (int x = 0; x < WorkWidth; ++x) {
            uint8_t want = 0xAA;
            if (x >= 10 && x < 110 && y >= 20 && y < 100) {
                uint8_t v = rec[4 + (y - 20) * 100 + (x - 10)];
                if (v)
                    want = v;
            }
            // Holes and all pixels around the picture must still hold the background.
            ASSERT_EQ(work[y * WorkWidth + x], want) << x << "," << y;
        }
    }
}

} // namespace
