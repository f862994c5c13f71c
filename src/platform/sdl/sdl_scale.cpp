// sdl_scale.cpp — the picture scaled on the CPU, pixel for pixel as SDL's software renderer
// scaled it when the window drew through it.
//
// Nearest follows SDL's scaling blit: a 16.16 step of source over output size, sampling at the
// middle of each output pixel. Sharp follows SDL's linear stretch of the blown-up picture: the
// same step, the first output pixel's centre mapped into the source and moved back half a pixel,
// a 7-bit weight, the two rows mixed first and the columns then, both at full precision, and
// one truncation at the end. Output pixels that fall before the first or after the last source
// pixel take that pixel. Two blown-up pixels of the same block are one picture pixel, so a mix
// of them is that pixel, which is what makes most output pixels a plain copy.
#include "platform/sdl/sdl_scale.h"

#include <cstddef>
#include <cstring>

namespace {

constexpr int PictureWidth = 320;
constexpr int PictureHeight = 200;

void planNearest(sdl::ScaleAxis& axis, int source, int size) {
    uint32_t step = (uint32_t(source) << 16) / uint32_t(size);
    uint32_t at = step / 2;
    for (int i = 0; i < size; ++i, at += step) {
        uint32_t s = at >> 16;
        if (s > uint32_t(source - 1))
            s = uint32_t(source - 1);
        axis.first[i] = axis.second[i] = uint16_t(s);
        axis.weight[i] = 0;
    }
}

// The picture blown up factor times (the least that is at least size), then shrunk to size.
void planSharp(sdl::ScaleAxis& axis, int source, int size) {
    int factor = (size + source - 1) / source;
    int blown = source * factor;
    int64_t step = int64_t((uint32_t(blown) << 16) / uint32_t(size));
    // The centre of output pixel 0 in source units, rounded as SDL rounds it, less half a pixel.
    int64_t at = ((step * 0x8000 + 0x8000) >> 16) - 0x8000;
    for (int i = 0; i < size; ++i, at += step) {
        int a, b, w;
        if (at < 0) {
            a = b = 0;
            w = 0;
        } else if ((at >> 16) > blown - 2) {
            a = b = blown - 1;
            w = 0;
        } else {
            a = int(at >> 16);
            b = a + 1;
            w = int((at >> 9) & 127);
        }
        axis.first[i] = uint16_t(a / factor);
        axis.second[i] = uint16_t(b / factor);
        axis.weight[i] = axis.first[i] == axis.second[i] ? 0 : uint8_t(w);
    }
}

// One picture row resampled across: copies, and two-pixel mixes where a column straddles two.
void scaleAcross(const sdl::ScaleAxis& columns, int width, const uint32_t* source, uint32_t* out) {
    for (int x = 0; x < width; ++x) {
        uint32_t a = source[columns.first[x]];
        uint32_t w = columns.weight[x];
        if (w == 0) {
            out[x] = a;
            continue;
        }
        uint32_t b = source[columns.second[x]];
        // Two channels a word: each product stays under 2^15, clear of its neighbour.
        uint32_t rb = ((a & 0x00FF00FFu) * (128 - w) + (b & 0x00FF00FFu) * w) >> 7;
        uint32_t ag = (((a >> 8) & 0x00FF00FFu) * (128 - w) + ((b >> 8) & 0x00FF00FFu) * w) >> 7;
        out[x] = (rb & 0x00FF00FFu) | (ag & 0x00FF00FFu) << 8;
    }
}

// Output pixels between two picture rows: the rows mixed per channel at 14 bits, then across.
void scaleBetween(const sdl::ScaleAxis& columns, int width, const uint32_t* top,
                  const uint32_t* bottom, uint32_t weight, uint32_t* out) {
    uint16_t mixed[PictureWidth * 4];
    for (int x = 0; x < PictureWidth; ++x) {
        for (int c = 0; c < 4; ++c) {
            uint32_t t = (top[x] >> (8 * c)) & 0xFF, b = (bottom[x] >> (8 * c)) & 0xFF;
            mixed[x * 4 + c] = uint16_t(t * (128 - weight) + b * weight);
        }
    }
    for (int x = 0; x < width; ++x) {
        const uint16_t* a = mixed + columns.first[x] * 4;
        const uint16_t* b = mixed + columns.second[x] * 4;
        uint32_t w = columns.weight[x];
        uint32_t pixel = 0;
        for (int c = 0; c < 4; ++c)
            pixel |= ((a[c] * (128 - w) + b[c] * w) >> 14) << (8 * c);
        out[x] = pixel;
    }
}

} // namespace

namespace sdl {

void planScale(ScalePlan& plan, ScaleFilter filter, int width, int height) {
    plan.filter = filter;
    plan.width = width < 1 ? 1 : width > MaxScaled ? MaxScaled : width;
    plan.height = height < 1 ? 1 : height > MaxScaled ? MaxScaled : height;
    if (filter == ScaleFilter::Nearest) {
        planNearest(plan.columns, PictureWidth, plan.width);
        planNearest(plan.rows, PictureHeight, plan.height);
    } else {
        planSharp(plan.columns, PictureWidth, plan.width);
        planSharp(plan.rows, PictureHeight, plan.height);
    }
}

void scaleRows(const ScalePlan& plan, const uint32_t* picture, uint8_t* out, int pitch, int first,
               int last) {
    const ScaleAxis& rows = plan.rows;
    for (int y = first; y < last; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(out + std::ptrdiff_t(y) * pitch);
        // Neighbouring output rows often show the same mix of the same picture rows.
        if (y > first && rows.first[y] == rows.first[y - 1] &&
            rows.second[y] == rows.second[y - 1] && rows.weight[y] == rows.weight[y - 1]) {
            std::memcpy(row, out + std::ptrdiff_t(y - 1) * pitch, size_t(plan.width) * 4);
            continue;
        }
        const uint32_t* top = picture + rows.first[y] * PictureWidth;
        if (rows.weight[y] == 0) {
            scaleAcross(plan.columns, plan.width, top, row);
        } else {
            scaleBetween(plan.columns, plan.width, top, picture + rows.second[y] * PictureWidth,
                         rows.weight[y], row);
        }
    }
}

} // namespace sdl
