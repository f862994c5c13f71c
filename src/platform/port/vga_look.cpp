// vga_look.cpp — the VGA monitor look: the plan of the beams, the mask and the glow for a box,
// the kept lines, and the output rows mixed from them.
//
// Each of the picture's 200 rows is two scan lines of 400. A line's beam lights the rows about
// its centre with a bell-shaped profile (its spread 0.3 of the line pitch, about what a 31 kHz
// monitor's spot was), integrated over each output row, so the brightness averaged over a line
// pitch is the picture's own: the line's centre is brighter than the picture, the gap darker.
// Bright lines clip at their centre and so look wider than dim ones, as a CRT's did. Across,
// a picture pixel's edges are soft over half its width (the monitor's bandwidth at 320 pixels a
// line); the mask takes some of the two other channels from each column in turn, and makes that
// up in all three, so a grey stays a grey of the same brightness. The glow is the picture's
// bright parts (each channel squared) blurred at half size and added over the scan lines.
//
// Every mix is of bytes with 7-bit weights whose sum stays under 2, so each step is a 16-bit
// multiply-add that the compiler vectorises, and the per-frame work is row mixes of kept lines.
#include "platform/port/vga_look.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int PictureWidth = 320;
constexpr int PictureHeight = 200;
constexpr int ScanLines = 400;
constexpr double BeamSpread = 0.30;  // the beam's standard deviation, in line pitches
constexpr double EdgeWidth = 0.5;    // a pixel's soft edge, in picture pixels
constexpr double MaskDepth = 0.28;   // what the mask takes of the other two channels
constexpr uint32_t GlowAmount = 100; // the glow's brightness, / 256
constexpr int GlowRadius = 3;        // each of the blur's four box passes, in glow pixels

// Scratch rows, one frame's worth at a time (one game thread).
uint32_t firstPixels[port::VgaMaxSize], secondPixels[port::VgaMaxSize];
uint16_t glowSums[2][port::VgaGlowHeight * port::VgaGlowWidth * 4];

double clamp01(double v) {
    return v < 0 ? 0 : v > 1 ? 1 : v;
}

double normalBelow(double z) {
    return 0.5 * (1.0 + std::erf(z / std::sqrt(2.0)));
}

// How much of the picture row r lights output row y, with the scan lines drawn at strength
// (0: the row's plain share of the output row; 1: its two beams).
double rowLight(int r, int y, double pitch, double strength) {
    double top = 2 * r * pitch, bottom = (2 * r + 2) * pitch;
    double overlap = (y + 1 < bottom ? y + 1 : bottom) - (y > top ? y : top);
    double flat = overlap > 0 ? overlap : 0;
    double beams = 0, spread = BeamSpread * pitch;
    for (int j = 2 * r; j < 2 * r + 2; ++j) {
        double centre = (j + 0.5) * pitch;
        beams +=
            pitch * (normalBelow((y + 1 - centre) / spread) - normalBelow((y - centre) / spread));
    }
    return (1 - strength) * flat + strength * beams;
}

uint8_t weight128(double w) {
    double v = w * 128 + 0.5;
    return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
}

void planRows(port::VgaPlan& plan, double strength) {
    double pitch = double(plan.height) / ScanLines;
    for (int y = 0; y < plan.height; ++y) {
        int centre = int((y + 0.5) / (2 * pitch));
        centre = centre < 0 ? 0 : centre > PictureHeight - 1 ? PictureHeight - 1 : centre;
        // The three picture rows about the output row; the two that light it most are kept,
        // carrying the little the third gave.
        int rows[3] = {centre - 1, centre, centre + 1};
        double light[3], total = 0;
        for (int i = 0; i < 3; ++i) {
            bool inside = rows[i] >= 0 && rows[i] < PictureHeight;
            light[i] = inside ? rowLight(rows[i], y, pitch, strength) : 0;
            total += light[i];
        }
        int dropped = light[0] < light[2] ? 0 : 2;
        int a = dropped == 0 ? 1 : 0, b = dropped == 0 ? 2 : 1;
        double kept = light[a] + light[b];
        double scale = kept > 0 ? total / kept : 0;
        if (rows[a] < 0 || light[a] <= 0)
            rows[a] = rows[b];
        if (rows[b] >= PictureHeight || light[b] <= 0)
            rows[b] = rows[a];
        plan.top[y] = uint8_t(rows[a]);
        plan.bottom[y] = uint8_t(rows[b]);
        plan.topWeight[y] = weight128(light[a] * scale);
        plan.bottomWeight[y] = rows[a] == rows[b] ? 0 : weight128(light[b] * scale);
        if (rows[a] == rows[b])
            plan.topWeight[y] = weight128((light[a] + light[b]) * scale);
        if (plan.topWeight[y] + plan.bottomWeight[y] > 255)
            plan.bottomWeight[y] = uint8_t(255 - plan.topWeight[y]);
        plan.glowRow[y] = light[a] >= light[b] ? plan.top[y] : plan.bottom[y];
    }
}

void planColumns(port::VgaPlan& plan, double strength) {
    double perPixel = double(plan.width) / PictureWidth;
    // The mask dims the two other channels of each column; all three are brightened to make up
    // for it, the on channel most.
    double depth = MaskDepth * strength;
    double gain = 1.0 / (1.0 - 2.0 * depth / 3.0);
    for (int x = 0; x < plan.width; ++x) {
        double u = (x + 0.5) / perPixel - 0.5;
        int first = int(std::floor(u));
        double t = u - first;
        if (u < 0) {
            first = 0;
            t = 0;
        } else if (first >= PictureWidth - 1) {
            first = PictureWidth - 1;
            t = 0;
        }
        double s = clamp01((t - 0.5) / EdgeWidth + 0.5);
        s = s * s * (3 - 2 * s);
        plan.left[x] = uint16_t(first);
        plan.right[x] = uint16_t(first + 1 < PictureWidth ? first + 1 : first);
        // Bytes B, G, R, A; column x's stripe is red, green, blue in turn.
        int on = 2 - x % 3;
        for (int c = 0; c < 4; ++c) {
            double g = c == 3 ? 1.0 : c == on ? gain : gain * (1.0 - depth);
            uint8_t l = weight128((1 - s) * g), r = weight128(s * g);
            if (l + r > 255)
                r = uint8_t(255 - l);
            plan.leftWeight[4 * x + c] = l;
            plan.rightWeight[4 * x + c] = r;
        }
        double gu = (x + 0.5) * port::VgaGlowWidth / plan.width - 0.5;
        int gl = int(std::floor(gu));
        double gt = gu - gl;
        if (gu < 0) {
            gl = 0;
            gt = 0;
        } else if (gl >= port::VgaGlowWidth - 1) {
            gl = port::VgaGlowWidth - 2;
            gt = 1;
        }
        plan.glowLeft[x] = uint8_t(gl);
        for (int c = 0; c < 4; ++c) {
            plan.glowWeight[4 * x + c] = weight128(gt);
            plan.glowStay[4 * x + c] = uint8_t(128 - plan.glowWeight[4 * x + c]);
        }
    }
}

// The glow's box passes. Each sums 2 * GlowRadius + 1 neighbours, the edge pixel standing for
// those past it, as a running sum; four lanes a pixel (the fourth unused), so the passes down
// work on whole rows at once.
constexpr int GlowLanes = port::VgaGlowWidth * 4;

void blurAcross(const uint16_t* in, uint16_t* out) {
    constexpr int W = port::VgaGlowWidth, R = GlowRadius;
    // A row with its edge pixels repeated R times on each side.
    uint16_t padded[(W + 2 * R + 1) * 4];
    for (int y = 0; y < port::VgaGlowHeight; ++y) {
        const uint16_t* row = in + y * GlowLanes;
        uint16_t* to = out + y * GlowLanes;
        for (int k = 0; k < R; ++k) {
            std::memcpy(padded + 4 * k, row, 8);
            std::memcpy(padded + 4 * (W + R + k), row + 4 * (W - 1), 8);
        }
        std::memcpy(padded + 4 * R, row, GlowLanes * 2);
        std::memset(padded + 4 * (W + 2 * R), 0, 8);
        uint16_t sum[4] = {};
        for (int k = 0; k < 2 * R + 1; ++k) {
            for (int c = 0; c < 4; ++c)
                sum[c] = uint16_t(sum[c] + padded[4 * k + c]);
        }
        for (int x = 0; x < W; ++x) {
            for (int c = 0; c < 4; ++c) {
                to[4 * x + c] = sum[c];
                sum[c] = uint16_t(sum[c] + padded[4 * (x + 2 * R + 1) + c] - padded[4 * x + c]);
            }
        }
    }
}

void blurDown(const uint16_t* in, uint16_t* out) {
    constexpr int H = port::VgaGlowHeight;
    uint16_t sum[GlowLanes] = {};
    auto row = [&](int y) { return in + (y < 0 ? 0 : y >= H ? H - 1 : y) * GlowLanes; };
    for (int k = -GlowRadius; k <= GlowRadius; ++k) {
        const uint16_t* r = row(k);
        for (int i = 0; i < GlowLanes; ++i)
            sum[i] = uint16_t(sum[i] + r[i]);
    }
    for (int y = 0; y < H; ++y) {
        const uint16_t* enter = row(y + GlowRadius + 1);
        const uint16_t* leave = row(y - GlowRadius);
        uint16_t* to = out + y * GlowLanes;
        for (int i = 0; i < GlowLanes; ++i) {
            to[i] = sum[i];
            sum[i] = uint16_t(sum[i] + enter[i] - leave[i]);
        }
    }
}

// n bytes: out = a * wa / 128 + b * wb / 128 (+ add), cut at 255; the weights are one pair for
// the row (row weights) or one pair a byte (column weights, perByte). Sixteen bytes at a time
// where the machine has SSE2; the rest, and other machines, byte by byte.
void mixBytes(const uint8_t* a, const uint8_t* b, const uint8_t* add, const uint8_t* wa,
              const uint8_t* wb, bool perByte, uint8_t* out, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    __m128i rowA = _mm_set1_epi16(short(wa[0])), rowB = _mm_set1_epi16(short(wb[0]));
    // A row lit by one picture row alone (most of them): half the multiplies.
    if (!perByte && wb[0] == 0) {
        for (; i + 16 <= n; i += 16) {
            __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
            __m128i low = _mm_mullo_epi16(_mm_unpacklo_epi8(va, zero), rowA);
            __m128i high = _mm_mullo_epi16(_mm_unpackhi_epi8(va, zero), rowA);
            __m128i v = _mm_packus_epi16(_mm_srli_epi16(low, 7), _mm_srli_epi16(high, 7));
            if (add)
                v = _mm_adds_epu8(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(add + i)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), v);
        }
    }
    for (; i + 16 <= n; i += 16) {
        __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        __m128i waLow = rowA, waHigh = rowA, wbLow = rowB, wbHigh = rowB;
        if (perByte) {
            __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(wa + i));
            __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(wb + i));
            waLow = _mm_unpacklo_epi8(x, zero);
            waHigh = _mm_unpackhi_epi8(x, zero);
            wbLow = _mm_unpacklo_epi8(y, zero);
            wbHigh = _mm_unpackhi_epi8(y, zero);
        }
        __m128i low = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(va, zero), waLow),
                                    _mm_mullo_epi16(_mm_unpacklo_epi8(vb, zero), wbLow));
        __m128i high = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(va, zero), waHigh),
                                     _mm_mullo_epi16(_mm_unpackhi_epi8(vb, zero), wbHigh));
        // The sums stay under 2^16: shifted as unsigned, then packed with saturation.
        __m128i v = _mm_packus_epi16(_mm_srli_epi16(low, 7), _mm_srli_epi16(high, 7));
        if (add)
            v = _mm_adds_epu8(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(add + i)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), v);
    }
#endif
    for (; i < n; ++i) {
        uint16_t x = perByte ? wa[i] : wa[0], y = perByte ? wb[i] : wb[0];
        auto v = uint16_t((uint16_t(a[i] * x + b[i] * y) >> 7) + (add ? add[i] : 0));
        out[i] = uint8_t(v > 255 ? 255 : v);
    }
}

// The picture row r drawn across: the two picture pixels of each column mixed with its weights.
void makeCore(const port::VgaPlan& plan, const uint32_t* row, uint8_t* out) {
    const int n = plan.width * 4;
    for (int x = 0; x < plan.width; ++x) {
        firstPixels[x] = row[plan.left[x]];
        secondPixels[x] = row[plan.right[x]];
    }
    const auto* a = reinterpret_cast<const uint8_t*>(firstPixels);
    const auto* b = reinterpret_cast<const uint8_t*>(secondPixels);
    mixBytes(a, b, nullptr, plan.leftWeight, plan.rightWeight, true, out, n);
}

// The glow rows about picture row r: its middle lies a quarter of a glow row from the middle
// of the nearer one (weight 96 / 128), three quarters from the farther (32 / 128).
struct GlowRows {
    int upper, lower;
    uint8_t upperWeight, lowerWeight;
};

GlowRows glowRowsOf(int r) {
    if (r == 0)
        return {0, 0, 128, 0};
    if (r == PictureHeight - 1)
        return {port::VgaGlowHeight - 1, port::VgaGlowHeight - 1, 128, 0};
    int upper = (r - 1) / 2;
    return r % 2 == 0 ? GlowRows{upper, upper + 1, 32, 96} : GlowRows{upper, upper + 1, 96, 32};
}

// A glow row spread across the box.
void makeGlowWide(const port::VgaPlan& plan, const uint8_t* lowRow, uint8_t* out) {
    for (int x = 0; x < plan.width; ++x) {
        uint32_t a, b;
        std::memcpy(&a, lowRow + 4 * plan.glowLeft[x], 4);
        std::memcpy(&b, lowRow + 4 * (plan.glowLeft[x] + 1), 4);
        firstPixels[x] = a;
        secondPixels[x] = b;
    }
    const auto* a = reinterpret_cast<const uint8_t*>(firstPixels);
    const auto* b = reinterpret_cast<const uint8_t*>(secondPixels);
    mixBytes(a, b, nullptr, plan.glowStay, plan.glowWeight, true, out, plan.width * 4);
}

} // namespace

namespace port {

void planVgaLook(VgaPlan& plan, int width, int height) {
    plan.width = width < 1 ? 1 : width > VgaMaxSize ? VgaMaxSize : width;
    plan.height = height < 1 ? 1 : height > VgaMaxSize ? VgaMaxSize : height;
    double strength = clamp01(double(plan.height) / ScanLines - 2.0);
    plan.strength = weight128(strength);
    planRows(plan, strength);
    planColumns(plan, strength);
}

void vgaGlow(const uint32_t* picture, uint8_t* low) {
    constexpr int W = VgaGlowWidth, H = VgaGlowHeight;
    // Each channel squared (only bright light glows), over 255.
    static const auto squares = [] {
        struct Table {
            uint16_t v[256];
        } t{};
        for (int i = 0; i < 256; ++i)
            t.v[i] = uint16_t(i * i / 255);
        return t;
    }();
    uint16_t* a = glowSums[0];
    uint16_t* b = glowSums[1];
    // Each glow pixel: the sum of its 2 x 2 picture pixels' squares (four times their mean).
    for (int y = 0; y < H; ++y) {
        const auto* top = reinterpret_cast<const uint8_t*>(picture + 2 * y * PictureWidth);
        const uint8_t* bottom = top + PictureWidth * 4;
        uint16_t* to = a + y * GlowLanes;
        for (int x = 0; x < W; ++x) {
            for (int c = 0; c < 4; ++c) {
                int i = 8 * x + c;
                to[4 * x + c] = uint16_t(squares.v[top[i]] + squares.v[top[i + 4]] +
                                         squares.v[bottom[i]] + squares.v[bottom[i + 4]]);
            }
        }
    }
    constexpr uint32_t Taps = 2 * GlowRadius + 1;
    blurAcross(a, b);
    blurAcross(b, a);
    // Scaled back by the taps' square, so the passes down stay in 16 bits.
    for (int i = 0; i < GlowLanes * H; ++i)
        a[i] = uint16_t(uint32_t(a[i]) / (Taps * Taps));
    blurDown(a, b);
    blurDown(b, a);
    for (int i = 0; i < W * H; ++i) {
        for (int c = 0; c < 3; ++c) {
            uint32_t v = uint32_t(a[i * 4 + c]) * GlowAmount / (4 * Taps * Taps * 256);
            low[i * 4 + c] = uint8_t(v > 255 ? 255 : v);
        }
        low[i * 4 + 3] = 255;
    }
}

void vgaUpdate(const VgaPlan& plan, VgaLines& lines, const uint32_t* picture, bool* changed,
               bool whole) {
    static uint8_t low[VgaGlowHeight][VgaGlowWidth * 4];
    vgaGlow(picture, &low[0][0]);
    whole = whole || !lines.valid;
    bool lowChanged[VgaGlowHeight];
    for (int y = 0; y < VgaGlowHeight; ++y) {
        lowChanged[y] = whole || std::memcmp(low[y], lines.low[y], sizeof low[y]) != 0;
        if (lowChanged[y]) {
            std::memcpy(lines.low[y], low[y], sizeof low[y]);
            makeGlowWide(plan, lines.low[y], lines.glowWide[y]);
        }
    }
    for (int r = 0; r < PictureHeight; ++r) {
        GlowRows g = glowRowsOf(r);
        bool glowChanged = lowChanged[g.upper] || lowChanged[g.lower];
        if (whole || changed[r])
            makeCore(plan, picture + r * PictureWidth, lines.core[r]);
        if (glowChanged) {
            mixBytes(lines.glowWide[g.upper], lines.glowWide[g.lower], nullptr, &g.upperWeight,
                     &g.lowerWeight, false, lines.glow[r], plan.width * 4);
        }
        changed[r] = whole || changed[r] || glowChanged;
    }
    lines.valid = true;
}

void vgaRows(const VgaPlan& plan, const VgaLines& lines, uint8_t* out, int pitch, int first,
             int last) {
    const int n = plan.width * 4;
    for (int y = first; y < last; ++y) {
        uint8_t* o = out + std::ptrdiff_t(y) * pitch;
        if (y > first && plan.top[y] == plan.top[y - 1] && plan.bottom[y] == plan.bottom[y - 1] &&
            plan.topWeight[y] == plan.topWeight[y - 1] &&
            plan.bottomWeight[y] == plan.bottomWeight[y - 1] &&
            plan.glowRow[y] == plan.glowRow[y - 1]) {
            std::memcpy(o, o - pitch, size_t(n));
            continue;
        }
        const uint8_t* a = lines.core[plan.top[y]];
        const uint8_t* b = lines.core[plan.bottom[y]];
        const uint8_t* g = lines.glow[plan.glowRow[y]];
        mixBytes(a, b, g, &plan.topWeight[y], &plan.bottomWeight[y], false, o, n);
    }
}

void vgaShade(const VgaPlan& plan, uint8_t* out, int pitch, bool rgba) {
    for (int y = 0; y < plan.height; ++y) {
        uint32_t rowWeight = uint32_t(plan.topWeight[y]) + plan.bottomWeight[y];
        uint8_t* o = out + std::ptrdiff_t(y) * pitch;
        for (int x = 0; x < plan.width; ++x) {
            for (int c = 0; c < 4; ++c) {
                uint32_t column =
                    uint32_t(plan.leftWeight[4 * x + c]) + plan.rightWeight[4 * x + c];
                uint32_t v = c == 3 ? 255 : (rowWeight * column * 255 + 16384) / (128 * 128 * 2);
                // Bytes B, G, R, A, or R, G, B, A.
                int at = rgba && c < 3 ? 2 - c : c;
                o[4 * x + at] = uint8_t(v > 255 ? 255 : v);
            }
        }
    }
}

} // namespace port
