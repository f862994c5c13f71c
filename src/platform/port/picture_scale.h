// picture_scale.h — the 320 x 200 picture scaled on the CPU straight to the size the window shows
// it at, for a window drawn without a renderer of its own.
//
// Two filters, each giving the very pixels SDL's software renderer gave for the same picture:
// nearest (the integer-only mode) and sharp (a nearest blow-up by whole factors, then SDL's
// linear shrink to the box: both steps folded into one pass). A plan holds, for every output
// column and row, the two picture pixels it mixes and the weight of the second, so a frame is
// table look-ups and copies, and only the output rows a changed picture row reaches need drawing.
#pragma once

#include <cstdint>

namespace port {

// The widest or tallest box a plan takes; a larger window shows the picture in a box this size.
constexpr int MaxScaled = 8192;

enum class ScaleFilter : uint8_t { Nearest, Sharp };

// One direction: output pixel i mixes picture pixels first[i] and second[i], the second weighing
// weight[i] / 128.
struct ScaleAxis {
    uint16_t first[MaxScaled];
    uint16_t second[MaxScaled];
    uint8_t weight[MaxScaled];
};

struct ScalePlan {
    ScaleFilter filter;
    int width, height; // the box
    ScaleAxis columns, rows;
    // The output columns that mix two picture columns, in order.
    uint16_t mixedColumns[MaxScaled];
    int mixedCount;
};

// Output rows [top, bottom) and columns [left, right) of the box.
struct ScaleArea {
    int left, top, right, bottom;
};

// Fills the tables for a box of width x height (each 1 .. MaxScaled).
void planScale(ScalePlan& plan, ScaleFilter filter, int width, int height);
// Writes an area of the box: output row y at out + y * pitch bytes, 0xAARRGGBB, column x at its
// x-th pixel.
void scaleArea(const ScalePlan& plan, const uint32_t* picture, uint8_t* out, int pitch,
               const ScaleArea& area);
inline void scaleRows(const ScalePlan& plan, const uint32_t* picture, uint8_t* out, int pitch,
                      int first, int last) {
    scaleArea(plan, picture, out, pitch, ScaleArea{0, first, plan.width, last});
}
// Whether output row y shows a picture row marked in changed (200 flags).
inline bool rowTouched(const ScalePlan& plan, const bool* changed, int y) {
    return changed[plan.rows.first[y]] || changed[plan.rows.second[y]];
}
// The output columns [left, right) that show any of picture columns first .. last.
void columnsShowing(const ScalePlan& plan, int first, int last, int& left, int& right);

} // namespace port
