// sprite_blit.cpp — the scaled transparent blitters.
//
// Each call works out, once, which source rows and columns its visible part reads (the group
// patterns below), then the pixel loops only copy and test for 0. The column pattern is the same
// for every row, so it is laid out once as runs of consecutive source pixels; long runs are
// copied 16 bytes at a time with a mask, the doubling and halving factors have loops of their
// own, and short groups go through a column map.
#include "gfx/sprite_blit.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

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

// --- The pixel loops ---------------------------------------------------------------------------

#if defined(__SSE2__)
inline __m128i reverse16(__m128i v) {
    v = _mm_shuffle_epi32(v, 0x1B);
    v = _mm_shufflelo_epi16(v, 0xB1);
    v = _mm_shufflehi_epi16(v, 0xB1);
    return _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
}

inline void blend16(uint8_t* d, __m128i v) {
    __m128i zero = _mm_cmpeq_epi8(v, _mm_setzero_si128());
    __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    __m128i out = _mm_or_si128(_mm_and_si128(zero, old), _mm_andnot_si128(zero, v));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), out);
}
#endif

// d[i] = s[i] for n pixels, 0 transparent.
inline void copyForward(uint8_t* d, const uint8_t* s, int32_t n) {
    int32_t i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16)
        blend16(d + i, _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
#endif
    for (; i < n; ++i)
        if (s[i])
            d[i] = s[i];
}

// d[i] = s[-i] for n pixels: the source read right to left from s.
inline void copyBackward(uint8_t* d, const uint8_t* s, int32_t n) {
    int32_t i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16)
        blend16(d + i, reverse16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s - i - 15))));
#endif
    for (; i < n; ++i)
        if (s[-i])
            d[i] = s[-i];
}

// Factor 1 enlarging: every source pixel as a pair. n destination pixels from s (step +1 or -1).
inline void copyDoubled(uint8_t* d, const uint8_t* s, int32_t n, bool mirrored) {
    int32_t i = 0;
#if defined(__SSE2__)
    for (; i + 32 <= n; i += 32) {
        int32_t j = i / 2;
        __m128i v = mirrored ? reverse16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s - j - 15)))
                             : _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + j));
        blend16(d + i, _mm_unpacklo_epi8(v, v));
        blend16(d + i + 16, _mm_unpackhi_epi8(v, v));
    }
#endif
    for (; i < n; ++i) {
        uint8_t v = mirrored ? s[-(i >> 1)] : s[i >> 1];
        if (v)
            d[i] = v;
    }
}

// Factor 2 shrinking: every other source pixel.
inline void copyHalved(uint8_t* d, const uint8_t* s, int32_t n, bool mirrored) {
    int32_t i = 0;
#if defined(__SSE2__)
    const __m128i low = _mm_set1_epi16(0x00FF);
    // The 32 bytes loaded reach one pixel past the last one wanted: keep that inside the row.
    for (; i + 17 <= n; i += 16) {
        // 32 source bytes hold the 16 wanted ones at even positions (from the entry pixel).
        __m128i a, b;
        if (mirrored) {
            a = reverse16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s - 2 * i - 15)));
            b = reverse16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s - 2 * i - 31)));
        } else {
            a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 2 * i));
            b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 2 * i + 16));
        }
        blend16(d + i, _mm_packus_epi16(_mm_and_si128(a, low), _mm_and_si128(b, low)));
    }
#endif
    for (; i < n; ++i) {
        uint8_t v = mirrored ? s[-2 * i] : s[2 * i];
        if (v)
            d[i] = v;
    }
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

void planColumns(Plan& plan, Scale scale, int32_t factor, int32_t cols) {
    plan.cols = cols;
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

void drawRow(const Plan& plan, uint8_t* d, const uint8_t* entry, bool mirrored) {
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

void blit(Scale scale, bool mirrored, Image image, int16_t x, int16_t y, uint16_t factorX,
          uint16_t factorY, uint8_t* dest) {
    int32_t minFactor = scale == Scale::Shrink ? 2 : 1;
    if (factorX < minFactor || factorY < minFactor)
        return;
    int32_t w = image.width(), h = image.height();
    if (w == 0 || h == 0)
        return;
    int32_t fx = factorX, fy = factorY;

    // Rows.
    int32_t outH = drawnSize(scale, h, fy);
    if (y >= WorkHeight)
        return;
    int32_t bottom = y + outH;
    if (bottom <= 0)
        return;
    if (bottom > WorkHeight)
        bottom = WorkHeight;
    int32_t rows, destRow, sy;
    if (y < 0) {
        rows = bottom;
        destRow = 0;
        sy = entryIndex(scale, fy, -y);
    } else {
        rows = bottom - y;
        destRow = y;
        sy = 0;
    }
    // Every row read stays inside the Image, whatever the cut.
    while (rows > 0 && sy + patternIndex(scale, fy, rows - 1) >= h)
        --rows;

    // Columns.
    int32_t outW = drawnSize(scale, w, fx);
    if (x >= WorkWidth)
        return;
    int32_t right = x + outW;
    if (right <= 0)
        return;
    if (right > WorkWidth)
        right = WorkWidth;
    int32_t cols, destCol, sx;
    if (x < 0) {
        cols = right;
        destCol = 0;
        sx = entryIndex(scale, fx, -x);
    } else {
        cols = right - x;
        destCol = x;
        sx = 0;
    }
    while (cols > 0 && sx + patternIndex(scale, fx, cols - 1) >= w)
        --cols;
    if (rows <= 0 || cols <= 0)
        return;

    static thread_local Plan plan;
    planColumns(plan, scale, fx, cols);

    const uint8_t* pixels = image.pixels();
    int32_t entryCol = mirrored ? w - 1 - sx : sx;
    uint8_t* d = dest + destRow * WorkWidth + destCol;
    int32_t src = sy, t = 0;
    for (int32_t j = 0; j < rows; ++j, d += WorkWidth) {
        drawRow(plan, d, pixels + src * w + entryCol, mirrored);
        ++t;
        if (scale == Scale::Shrink) {
            if (t == fy - 1) {
                src += 2; // the end of a group: skip one source row
                t = 0;
            } else {
                src += 1;
            }
        } else if (t == fy + 1) {
            src += 1; // after the repeated row
            t = 0;
        } else if (t < fy) {
            src += 1;
        } // t == fy: the group's last row is drawn once more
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
