// sprite_blit.cpp — the four blitters.
//
// Each call works out, once, which source rows and columns its visible part reads (the group
// patterns); the pixel loops then only copy and test for 0. The column pattern is the same for
// every row, so it is laid out once: as runs of consecutive source pixels when the groups are
// long, as its own loop for the doubling and halving factors, and as a column map otherwise.
// The loops are plain and branch-free (a transparent pixel writes the destination's own value
// back) so that the compiler vectorises them; mirrored pictures read the same loops backwards.
#include "gfx/sprite_blit.h"

namespace {

enum class Scale { Shrink, Enlarge };

// Source column (or row) of visible destination column j, counted from the entry column.
// Shrinking: groups of g = factor - 1 copied, then one skipped. Enlarging: groups of factor + 1,
// factor copied one to one and the last of them once more.
int32_t patternIndex(Scale scale, int32_t factor, int32_t j) {
    if (scale == Scale::Shrink)
        return j + j / (factor - 1);
    int32_t g = j / (factor + 1), t = j % (factor + 1);
    return g * factor + (t < factor ? t : factor - 1);
}

// Where a cut at the top or left edge enters the source.
int32_t entryIndex(Scale scale, int32_t factor, int32_t k) {
    if (scale == Scale::Shrink)
        return k + k / (factor - 1);
    return (k - 1) - (k - 1) / (factor + 1);
}

// One axis of a picture cut to the work buffer: how many destination rows (or columns) are drawn,
// where they start, and the source row (column) the pattern enters at. A cut at the top or left
// restarts the group pattern there. Every source index read stays below `size`.
struct Span {
    int32_t count, dest, entry;
};

Span clipSpan(Scale scale, int32_t at, int32_t size, int32_t factor, int32_t limit) {
    Span span{0, 0, 0};
    int32_t end = at + (scale == Scale::Shrink ? size - size / factor : size + size / factor);
    if (at >= limit || end <= 0)
        return span;
    if (end > limit)
        end = limit;
    if (at < 0) {
        span.count = end;
        span.entry = entryIndex(scale, factor, -at);
    } else {
        span.count = end - at;
        span.dest = at;
    }
    while (span.count > 0 && span.entry + patternIndex(scale, factor, span.count - 1) >= size)
        --span.count;
    return span;
}

// --- The pixel loops. Step is 1 for a picture read left to right, -1 for a mirrored one. ------

// Pixel v drawn over u: index 0 lets u show through. Written as a mask so that a loop storing
// two pixels from one source pixel still vectorises.
inline uint8_t over(uint8_t u, uint8_t v) {
    return uint8_t(v | (u & (v ? 0 : 0xFF)));
}

// Runs are drawn in blocks of 16 pixels, a fixed count the compiler turns into vector code. A
// run's last block ends with the run and overlaps the one before: it is worked out first, from
// the row as it was, and stored last, so that no load waits on a store it overlaps; a pixel drawn
// twice over the same background gives the same picture.
constexpr int32_t Block = 16;

template <int Step>
inline void drawBlock(uint8_t* __restrict out, const uint8_t* __restrict d,
                      const uint8_t* __restrict s) {
    for (int32_t k = 0; k < Block; ++k)
        out[k] = over(d[k], s[Step * k]);
}

template <int Step> inline void drawBlock(uint8_t* __restrict d, const uint8_t* __restrict s) {
    for (int32_t k = 0; k < Block; ++k)
        d[k] = over(d[k], s[Step * k]);
}

// d[i] = s[i] (or s[-i]) for i < n.
template <int Step> void copyRun(uint8_t* d, const uint8_t* s, int32_t n) {
    if (n < Block) {
        for (int32_t i = 0; i < n; ++i)
            d[i] = over(d[i], s[Step * i]);
        return;
    }
    uint8_t last[Block];
    drawBlock<Step>(last, d + n - Block, s + Step * (n - Block));
    for (int32_t i = 0; i < n - Block; i += Block)
        drawBlock<Step>(d + i, s + Step * i);
    for (int32_t k = 0; k < Block; ++k)
        d[n - Block + k] = last[k];
}

// d[i] = s[i / 2] (or s[-(i / 2)]) for i < n.
template <int Step>
void copyDoubled(uint8_t* __restrict d, const uint8_t* __restrict s, int32_t n) {
    int32_t pairs = n / 2;
    for (int32_t j = 0; j < pairs; ++j) {
        uint8_t v = s[Step * j];
        d[2 * j] = over(d[2 * j], v);
        d[2 * j + 1] = over(d[2 * j + 1], v);
    }
    if (n & 1)
        d[n - 1] = over(d[n - 1], s[Step * pairs]);
}

// d[i] = s[2 i] (or s[-2 i]) for i < n.
template <int Step> void copyHalved(uint8_t* __restrict d, const uint8_t* __restrict s, int32_t n) {
    for (int32_t i = 0; i < n; ++i)
        d[i] = over(d[i], s[Step * 2 * i]);
}

// d[i] = s[map[i]] (or s[-map[i]]) for i < n.
template <int Step>
void copyMapped(uint8_t* __restrict d, const uint8_t* __restrict s, const int16_t* map, int32_t n) {
    for (int32_t i = 0; i < n; ++i)
        d[i] = over(d[i], s[Step * map[i]]);
}

// --- One call's column pattern ------------------------------------------------------------------

struct Run {
    int16_t dest;   // first destination column, from the left edge of the visible part
    int16_t source; // first source column, counted from the entry column in reading direction
    int16_t length;
};

enum class RowLoop { Runs, Doubled, Halved, Map };

struct Columns {
    RowLoop loop;
    int32_t count;
    int32_t runCount;
    Run runs[WorkWidth];
    int16_t map[WorkWidth]; // source column of each visible column, from the entry column
};

// Groups of 12 pixels and more are copied as runs; shorter ones go through the column map.
constexpr int32_t ShortestRun = 12;

void planColumns(Columns& c, Scale scale, int32_t factor, int32_t count) {
    c.count = count;
    c.runCount = 0;
    int32_t run = scale == Scale::Shrink ? factor - 1 : factor;
    if (scale == Scale::Enlarge && factor == 1) {
        c.loop = RowLoop::Doubled;
    } else if (scale == Scale::Shrink && factor == 2) {
        c.loop = RowLoop::Halved;
    } else if (run < ShortestRun) {
        c.loop = RowLoop::Map;
        for (int32_t j = 0; j < count; ++j)
            c.map[j] = int16_t(patternIndex(scale, factor, j));
    } else {
        // Runs of `run` source pixels; the enlarging pattern repeats each run's last pixel, the
        // shrinking one skips the pixel after it.
        c.loop = RowLoop::Runs;
        for (int32_t j = 0, src = 0; j < count;) {
            int32_t n = count - j < run ? count - j : run;
            c.runs[c.runCount++] = Run{int16_t(j), int16_t(src), int16_t(n)};
            j += n;
            src += n;
            if (scale == Scale::Enlarge && j < count) {
                c.runs[c.runCount++] = Run{int16_t(j), int16_t(src - 1), 1};
                ++j;
            } else {
                ++src;
            }
        }
    }
}

template <int Step> void drawRow(const Columns& c, uint8_t* d, const uint8_t* entry) {
    switch (c.loop) {
    case RowLoop::Doubled:
        copyDoubled<Step>(d, entry, c.count);
        return;
    case RowLoop::Halved:
        copyHalved<Step>(d, entry, c.count);
        return;
    case RowLoop::Runs:
        for (int32_t r = 0; r < c.runCount; ++r)
            copyRun<Step>(d + c.runs[r].dest, entry + Step * c.runs[r].source, c.runs[r].length);
        return;
    case RowLoop::Map:
        copyMapped<Step>(d, entry, c.map, c.count);
        return;
    }
}

// Draws `rows` destination rows, choosing the source rows by the row pattern: shrinking skips one
// source row after every factor - 1, enlarging draws every factor-th source row twice.
template <int Step>
void drawRows(const Columns& c, Scale scale, int32_t fy, int32_t rows, int32_t w, uint8_t* d,
              const uint8_t* entry) {
    for (int32_t j = 0, t = 1; j < rows; ++j, ++t, d += WorkWidth) {
        drawRow<Step>(c, d, entry);
        if (scale == Scale::Shrink) {
            entry += t == fy - 1 ? 2 * w : w; // the end of a group skips one source row
            t = t == fy - 1 ? 0 : t;
        } else if (t == fy + 1) {
            entry += w; // after the repeated row
            t = 0;
        } else if (t < fy) {
            entry += w;
        } // t == fy: the group's last row is drawn once more
    }
}

// On x86-64 GCC also builds the whole call for SSSE3, picked when the processor has it: the
// baseline SSE2 has no byte shuffle, so there a mirrored picture's runs are not vectorised.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("ssse3", "default"), flatten))
#endif
void blit(Scale scale, bool mirrored, Image image, int16_t x, int16_t y, uint16_t factorX,
          uint16_t factorY, uint8_t* dest) {
    int32_t minFactor = scale == Scale::Shrink ? 2 : 1;
    int32_t w = image.width(), h = image.height();
    if (factorX < minFactor || factorY < minFactor || w == 0 || h == 0)
        return;
    Span rowSpan = clipSpan(scale, y, h, factorY, WorkHeight);
    Span colSpan = clipSpan(scale, x, w, factorX, WorkWidth);
    if (rowSpan.count <= 0 || colSpan.count <= 0)
        return;
    Columns columns;
    planColumns(columns, scale, factorX, colSpan.count);
    uint8_t* d = dest + rowSpan.dest * WorkWidth + colSpan.dest;
    const uint8_t* entry = image.pixels() + rowSpan.entry * w;
    if (mirrored) {
        drawRows<-1>(columns, scale, factorY, rowSpan.count, w, d, entry + w - 1 - colSpan.entry);
    } else {
        drawRows<1>(columns, scale, factorY, rowSpan.count, w, d, entry + colSpan.entry);
    }
}

} // namespace

void drawShrunk(Image image, int16_t x, int16_t y, uint16_t fx, uint16_t fy, uint8_t* dest) {
    blit(Scale::Shrink, false, image, x, y, fx, fy, dest);
}

void drawEnlarged(Image image, int16_t x, int16_t y, uint16_t fx, uint16_t fy, uint8_t* dest) {
    blit(Scale::Enlarge, false, image, x, y, fx, fy, dest);
}

void drawShrunkMirrored(Image image, int16_t x, int16_t y, uint16_t fx, uint16_t fy,
                        uint8_t* dest) {
    blit(Scale::Shrink, true, image, x, y, fx, fy, dest);
}

void drawEnlargedMirrored(Image image, int16_t x, int16_t y, uint16_t fx, uint16_t fy,
                          uint8_t* dest) {
    blit(Scale::Enlarge, true, image, x, y, fx, fy, dest);
}
