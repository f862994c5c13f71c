// sprite_blit.cpp — the four blitters.
//
// Each call works out, once, which source rows and columns its visible part reads (the group
// patterns); the pixel loops then only copy and test for 0. The column pattern is the same for
// every row, so it is laid out once as runs of consecutive source pixels, except for the doubling
// and halving factors, which have loops of their own.
// The loops are plain and branch-free (a transparent pixel writes the destination's own value
// back) so that the compiler vectorises them; mirrored pictures read the same loops backwards.
#include "gfx/sprite_blit.h"

#include <cstring>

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

// The same pattern walked one step at a time: how far the source moves after a destination
// column (or row), t counting the steps into the group.
int32_t advance(Scale scale, int32_t factor, int32_t& t) {
    ++t;
    if (scale == Scale::Shrink) {
        t = t == factor - 1 ? 0 : t;
        return t == 0 ? 2 : 1;
    }
    t = t > factor ? 0 : t;
    return t == factor ? 0 : 1;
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
    span.dest = at < 0 ? 0 : at;
    span.count = end - span.dest;
    span.entry = at < 0 ? entryIndex(scale, factor, -at) : 0;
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

template <int Step> inline void drawBlock(uint8_t* out, const uint8_t* d, const uint8_t* s) {
    uint8_t v[Block];
    for (int32_t k = 0; k < Block; ++k)
        v[k] = over(d[k], s[Step * k]);
    std::memcpy(out, v, Block);
}

// d[i] = s[Step * i] for i < n: a short run, or the halving loop with a step of 2.
template <int Step>
void copyStrided(uint8_t* __restrict d, const uint8_t* __restrict s, int32_t n) {
    for (int32_t i = 0; i < n; ++i)
        d[i] = over(d[i], s[Step * i]);
}

// d[i] = s[i] (or s[-i]) for i < n.
template <int Step> void copyRun(uint8_t* d, const uint8_t* s, int32_t n) {
    if (n < Block) {
        copyStrided<Step>(d, s, n);
        return;
    }
    uint8_t last[Block];
    drawBlock<Step>(last, d + n - Block, s + Step * (n - Block));
    for (int32_t i = 0; i < n - Block; i += Block)
        drawBlock<Step>(d + i, d + i, s + Step * i);
    std::memcpy(d + n - Block, last, Block);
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

// --- One call's column pattern ------------------------------------------------------------------

struct Run {
    int16_t dest, source, length; // source counted from the entry column in reading direction
};

enum class RowLoop { Runs, Doubled, Halved };

struct Columns {
    RowLoop loop;
    int32_t count, runCount;
    Run runs[WorkWidth];
};

void planColumns(Columns& c, Scale scale, int32_t factor, int32_t count) {
    c.count = count;
    c.runCount = 0;
    c.loop = scale == Scale::Shrink ? (factor == 2 ? RowLoop::Halved : RowLoop::Runs)
                                    : (factor == 1 ? RowLoop::Doubled : RowLoop::Runs);
    // A run goes on while the source column moves by one.
    for (int32_t j = 0, src = 0, t = 0, step = 0; c.loop == RowLoop::Runs && j < count; ++j) {
        if (step == 1) {
            ++c.runs[c.runCount - 1].length;
        } else {
            c.runs[c.runCount++] = Run{int16_t(j), int16_t(src), 1};
        }
        step = advance(scale, factor, t);
        src += step;
    }
}

template <int Step> void drawRow(const Columns& c, uint8_t* d, const uint8_t* entry) {
    if (c.loop == RowLoop::Doubled) {
        copyDoubled<Step>(d, entry, c.count);
    } else if (c.loop == RowLoop::Halved) {
        copyStrided<2 * Step>(d, entry, c.count);
    } else {
        for (int32_t r = 0; r < c.runCount; ++r)
            copyRun<Step>(d + c.runs[r].dest, entry + Step * c.runs[r].source, c.runs[r].length);
    }
}

// On x86-64 GCC also builds the whole call for SSSE3, picked when the processor has it: the
// baseline SSE2 has no byte shuffle, so there a mirrored picture's runs are not vectorised.
// (Windows programs have no indirect functions to pick with, so they keep the baseline.)
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(_WIN32)
__attribute__((target_clones("ssse3", "default"), flatten))
#endif
void blit(Scale scale, bool mirrored, Image image, int16_t x, int16_t y, uint16_t factorX,
          uint16_t factorY, uint8_t* dest) {
    int32_t minFactor = scale == Scale::Shrink ? 2 : 1;
    int32_t w = image.width(), h = image.height();
    if (factorX < minFactor || factorY < minFactor || w == 0 || h == 0)
        return;
    Span rows = clipSpan(scale, y, h, factorY, WorkHeight);
    Span cols = clipSpan(scale, x, w, factorX, WorkWidth);
    if (rows.count <= 0 || cols.count <= 0)
        return;
    Columns columns;
    planColumns(columns, scale, factorX, cols.count);
    uint8_t* d = dest + rows.dest * WorkWidth + cols.dest;
    const uint8_t* entry = image.pixels() + rows.entry * w;
    entry += mirrored ? w - 1 - cols.entry : cols.entry;
    // Rows follow the same pattern as the columns.
    for (int32_t j = 0, t = 0; j < rows.count; ++j, d += WorkWidth) {
        mirrored ? drawRow<-1>(columns, d, entry) : drawRow<1>(columns, d, entry);
        entry += w * advance(scale, factorY, t);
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
