// sprite_blit_kernels.h — the blitters' set-up and pixel loops, compiled once per instruction
// set: sprite_blit.cpp includes it for SSE2 (or plain C++ elsewhere) and sprite_blit_avx512.cpp
// for AVX-512, each inside its own namespace, and the first call picks what the processor has.
//
// Each call works out, once, which source rows and columns its visible part reads (the group
// patterns), then the pixel loops only copy and test for 0. The column pattern is the same for
// every row, so it is laid out once as runs of consecutive source pixels; long runs are copied
// in blocks, the doubling and halving factors have loops of their own, and short groups go
// through a column map.
//
// Define SPRITE_BLIT_NS before including.
#include <cstdint>

#include "gfx/sprite_blit.h"

#if defined(__SSE2__) || defined(__AVX512BW__)
#include <immintrin.h>
#endif

namespace SPRITE_BLIT_NS {

#include "old_blit/old_sprite_blit_pixels.inc"

enum class Scale { Shrink, Enlarge };

// Source column (or row) of visible destination column j, counted from the entry column.
// Shrinking: groups of g = factor - 1 copied, then one skipped. Enlarging: groups of factor + 1,
// factor copied one to one and the last of them once more.
inline int32_t patternIndex(Scale scale, int32_t factor, int32_t j) {
    if (scale == Scale::Shrink)
        return j + j / (factor - 1);
    int32_t g = j / (factor + 1), t = j % (factor + 1);
    return g * factor + (t < factor ? t : factor - 1);
}

// Where a cut at the top or left edge enters the source.
inline int32_t entryIndex(Scale scale, int32_t factor, int32_t k) {
    if (scale == Scale::Shrink)
        return k + k / (factor - 1);
    return (k - 1) - (k - 1) / (factor + 1);
}

inline int32_t drawnSize(Scale scale, int32_t size, int32_t factor) {
    return scale == Scale::Shrink ? size - size / factor : size + size / factor;
}

// --- Setting up one call -----------------------------------------------------------------------

struct Run {
    int16_t dest;   // first destination column, from the left edge of the visible part
    int16_t source; // first source column, counted from the entry column in reading direction
    int16_t length;
};

enum class RowLoop { Runs, Doubled, Halved, Map };

struct Plan {
    RowLoop loop;
    int32_t cols;
    Run runs[WorkWidth];
    int32_t runCount;
    int16_t map[WorkWidth]; // source column of each visible column, from the entry column
};

inline void planColumns(Plan& plan, Scale scale, int32_t factor, int32_t cols) {
    plan.cols = cols;
    plan.runCount = 0;
    if (scale == Scale::Enlarge && factor == 1) {
        plan.loop = RowLoop::Doubled;
        return;
    }
    if (scale == Scale::Shrink && factor == 2) {
        plan.loop = RowLoop::Halved;
        return;
    }
    int32_t run = scale == Scale::Shrink ? factor - 1 : factor;
    if (run >= 12) {
        // Runs of `run` source pixels; the enlarging pattern repeats each run's last pixel.
        plan.loop = RowLoop::Runs;
        plan.runCount = 0;
        int32_t j = 0, src = 0;
        while (j < cols) {
            int32_t n = cols - j < run ? cols - j : run;
            plan.runs[plan.runCount++] = Run{int16_t(j), int16_t(src), int16_t(n)};
            j += n;
            src += n;
            if (n < run || j >= cols)
                break;
            if (scale == Scale::Enlarge) {
                plan.runs[plan.runCount++] = Run{int16_t(j), int16_t(src - 1), 1};
                ++j;
            } else {
                ++src; // the dropped pixel
            }
        }
        return;
    }
    plan.loop = RowLoop::Map;
    for (int32_t j = 0; j < cols; ++j)
        plan.map[j] = int16_t(patternIndex(scale, factor, j));
}

inline void drawRow(const Plan& plan, uint8_t* d, const uint8_t* entry, bool mirrored) {
    switch (plan.loop) {
    case RowLoop::Doubled:
        copyDoubled(d, entry, plan.cols, mirrored);
        return;
    case RowLoop::Halved:
        copyHalved(d, entry, plan.cols, mirrored);
        return;
    case RowLoop::Runs:
        for (int32_t r = 0; r < plan.runCount; ++r) {
            const Run& run = plan.runs[r];
            if (mirrored)
                copyBackward(d + run.dest, entry - run.source, run.length);
            else
                copyForward(d + run.dest, entry + run.source, run.length);
        }
        return;
    case RowLoop::Map:
        if (mirrored) {
            for (int32_t j = 0; j < plan.cols; ++j) {
                uint8_t v = entry[-plan.map[j]];
                d[j] = v ? v : d[j];
            }
        } else {
            for (int32_t j = 0; j < plan.cols; ++j) {
                uint8_t v = entry[plan.map[j]];
                d[j] = v ? v : d[j];
            }
        }
        return;
    }
}

// Calls row(destination row, source row entry) for each of `rows` destination rows, choosing
// the source rows by the row pattern: shrinking skips one source row after every factor - 1,
// enlarging draws every factor-th source row twice.
template <typename Row>
inline void forRows(Scale scale, int32_t fy, int32_t rows, int32_t w, uint8_t* d,
                    const uint8_t* entry, Row row) {
    int32_t t = 0;
    for (int32_t j = 0; j < rows; ++j, d += WorkWidth) {
        row(d, entry);
        ++t;
        if (scale == Scale::Shrink) {
            if (t == fy - 1) {
                entry += 2 * w; // the end of a group: skip one source row
                t = 0;
            } else {
                entry += w;
            }
        } else if (t == fy + 1) {
            entry += w; // after the repeated row
            t = 0;
        } else if (t < fy) {
            entry += w;
        } // t == fy: the group's last row is drawn once more
    }
}

// One axis of a picture cut to the work buffer: how many destination rows (or columns) are drawn,
// where they start, and the source row (column) the pattern enters at. A cut at the top or left
// restarts the group pattern there. Every source index read stays below `size`.
struct Span {
    int32_t count, dest, entry;
};

inline Span clipSpan(Scale scale, int32_t at, int32_t size, int32_t factor, int32_t limit) {
    Span span{0, 0, 0};
    if (at >= limit)
        return span;
    int32_t end = at + drawnSize(scale, size, factor);
    if (end <= 0)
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

inline void blit(Scale scale, bool mirrored, Image image, int16_t x, int16_t y, uint16_t factorX,
                 uint16_t factorY, uint8_t* dest) {
    int32_t minFactor = scale == Scale::Shrink ? 2 : 1;
    if (factorX < minFactor || factorY < minFactor)
        return;
    int32_t w = image.width(), h = image.height();
    if (w == 0 || h == 0)
        return;
    int32_t fx = factorX, fy = factorY;

    Span rowSpan = clipSpan(scale, y, h, fy, WorkHeight);
    Span colSpan = clipSpan(scale, x, w, fx, WorkWidth);
    int32_t rows = rowSpan.count, destRow = rowSpan.dest, sy = rowSpan.entry;
    int32_t cols = colSpan.count, destCol = colSpan.dest, sx = colSpan.entry;
    if (rows <= 0 || cols <= 0)
        return;

    Plan plan;
    planColumns(plan, scale, fx, cols);

    const uint8_t* pixels = image.pixels();
    int32_t entryCol = mirrored ? w - 1 - sx : sx;
    uint8_t* d = dest + destRow * WorkWidth + destCol;
    const uint8_t* entry = pixels + sy * w + entryCol;
    // The common pictures get a row loop of their own: one run a row, read either way.
    if (plan.loop == RowLoop::Runs && plan.runCount == 1) {
        const Run run = plan.runs[0];
        const FixedRun fixed = fixedRun(run.length);
        d += run.dest;
        if (mirrored)
            forRows(scale, fy, rows, w, d, entry - run.source,
                    [fixed](uint8_t* to, const uint8_t* from) { copyBackward(fixed, to, from); });
        else
            forRows(scale, fy, rows, w, d, entry + run.source,
                    [fixed](uint8_t* to, const uint8_t* from) { copyForward(fixed, to, from); });
        return;
    }
    if (plan.loop == RowLoop::Doubled) {
        const FixedDoubled fixed = fixedDoubled(plan.cols);
        forRows(scale, fy, rows, w, d, entry, [fixed, mirrored](uint8_t* to, const uint8_t* from) {
            copyDoubled(fixed, to, from, mirrored);
        });
        return;
    }
    if (plan.loop == RowLoop::Halved) {
        const FixedHalved fixed = fixedHalved(plan.cols);
        forRows(scale, fy, rows, w, d, entry, [fixed, mirrored](uint8_t* to, const uint8_t* from) {
            copyHalved(fixed, to, from, mirrored);
        });
        return;
    }
    forRows(scale, fy, rows, w, d, entry, [&plan, mirrored](uint8_t* to, const uint8_t* from) {
        drawRow(plan, to, from, mirrored);
    });
}

// The entry the dispatcher calls.
inline void blitEntry(bool shrink, bool mirrored, Image image, int16_t x, int16_t y,
                      uint16_t factorX, uint16_t factorY, uint8_t* dest) {
    blit(shrink ? Scale::Shrink : Scale::Enlarge, mirrored, image, x, y, factorX, factorY, dest);
}

} // namespace SPRITE_BLIT_NS
