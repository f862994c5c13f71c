// picture_scale.cpp — the picture scaled on the CPU, pixel for pixel as SDL's software renderer
// scaled it when the window drew through it.
//
// Nearest follows SDL's scaling blit: a 16.16 step of source over output size, sampling at the
// middle of each output pixel. Sharp follows SDL's linear stretch of the blown-up picture: the
// same step, the first output pixel's centre mapped into the source and moved back half a pixel,
// a 7-bit weight, the two rows mixed first and the columns then, both at full precision, and
// one truncation at the end. Output pixels that fall before the first or after the last source
// pixel take that pixel. Two blown-up pixels of the same block are one picture pixel, so a mix
// of them is that pixel, which is what makes most output pixels a plain copy.
#include "platform/port/picture_scale.h"

#include <cstddef>
#include <cstring>

namespace {

constexpr int PictureWidth = 320;
constexpr int PictureHeight = 200;

void planNearest(port::ScaleAxis& axis, int source, int size) {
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
void planSharp(port::ScaleAxis& axis, int source, int size) {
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
        // A row or column that takes nothing of its second source is its first one alone: said
        // so, the scaler sees it repeat the one before and draws it once.
        if (axis.first[i] == axis.second[i] || w == 0) {
            axis.second[i] = axis.first[i];
            w = 0;
        }
        axis.weight[i] = uint8_t(w);
    }
}

// a * (128 - w) + b * w, over 128, in each channel: two channels a word, each product under
// 2^15, clear of its neighbour.
uint32_t mix(uint32_t a, uint32_t b, uint32_t w) {
    uint32_t rb = ((a & 0x00FF00FFu) * (128 - w) + (b & 0x00FF00FFu) * w) >> 7;
    uint32_t ag = (((a >> 8) & 0x00FF00FFu) * (128 - w) + ((b >> 8) & 0x00FF00FFu) * w) >> 7;
    return (rb & 0x00FF00FFu) | (ag & 0x00FF00FFu) << 8;
}

// Four pixels mixed down (weight down / 128) and across (across / 128), rounded down once.
uint32_t mixFour(uint32_t topLeft, uint32_t bottomLeft, uint32_t topRight, uint32_t bottomRight,
                 uint32_t down, uint32_t across) {
    uint32_t pixel = 0;
    for (int c = 0; c < 32; c += 8) {
        uint32_t left = (topLeft >> c & 0xFF) * (128 - down) + (bottomLeft >> c & 0xFF) * down;
        uint32_t right = (topRight >> c & 0xFF) * (128 - down) + (bottomRight >> c & 0xFF) * down;
        pixel |= ((left * (128 - across) + right * across) >> 14) << c;
    }
    return pixel;
}

// Output columns [left, right) of one row from picture rows top and bottom, the second weighing
// down / 128: first every column as the one picture column it starts at, then the few that mix
// two put right. Where a column takes one picture column the two rows' mix rounded down is
// exact, so it is worked out once a picture column.
void scaleRow(const port::ScalePlan& plan, const uint32_t* top, const uint32_t* bottom,
              uint32_t down, int left, int right, uint32_t* out) {
    uint32_t between[PictureWidth];
    const uint32_t* source = top;
    const port::ScaleAxis& columns = plan.columns;
    if (down != 0) {
        int from = columns.first[left], to = columns.second[right - 1];
        for (int x = from; x <= to; ++x)
            between[x] = mix(top[x], bottom[x], down);
        source = between;
    }
    for (int x = left; x < right; ++x)
        out[x] = source[columns.first[x]];
    for (int i = 0; i < plan.mixedCount; ++i) {
        int x = plan.mixedColumns[i];
        if (x < left || x >= right)
            continue;
        int a = columns.first[x], b = columns.second[x];
        uint32_t w = columns.weight[x];
        if (down == 0) {
            out[x] = mix(top[a], top[b], w);
        } else {
            out[x] = mixFour(top[a], bottom[a], top[b], bottom[b], down, w);
        }
    }
}

} // namespace

namespace port {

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
    plan.mixedCount = 0;
    for (int x = 0; x < plan.width; ++x) {
        if (plan.columns.weight[x] != 0)
            plan.mixedColumns[plan.mixedCount++] = uint16_t(x);
    }
}

void scaleArea(const ScalePlan& plan, const uint32_t* picture, uint8_t* out, int pitch,
               const ScaleArea& area) {
    const ScaleAxis& rows = plan.rows;
    if (area.left >= area.right)
        return;
    const size_t bytes = size_t(area.right - area.left) * 4;
    for (int y = area.top; y < area.bottom; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(out + std::ptrdiff_t(y) * pitch);
        // Neighbouring output rows often show the same mix of the same picture rows.
        if (y > area.top && rows.first[y] == rows.first[y - 1] &&
            rows.second[y] == rows.second[y - 1] && rows.weight[y] == rows.weight[y - 1]) {
            std::memcpy(row + area.left,
                        reinterpret_cast<uint32_t*>(out + std::ptrdiff_t(y - 1) * pitch) +
                            area.left,
                        bytes);
            continue;
        }
        scaleRow(plan, picture + rows.first[y] * PictureWidth,
                 picture + rows.second[y] * PictureWidth, rows.weight[y], area.left, area.right,
                 row);
    }
}

void columnsShowing(const ScalePlan& plan, int first, int last, int& left, int& right) {
    // Both tables rise with the output column, so the columns showing a span are a span.
    left = 0;
    while (left < plan.width && plan.columns.second[left] < first)
        ++left;
    right = plan.width;
    while (right > left && plan.columns.first[right - 1] > last)
        --right;
}

} // namespace port
