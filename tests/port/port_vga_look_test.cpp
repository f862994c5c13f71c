// port_vga_look_test.cpp — the VGA monitor look on the CPU: the scan lines' gaps darker than
// their centres by the beam's shape where a scan line has room (and not at all where it has
// none), the mask likewise, the picture's brightness kept, only changed lines made again giving
// what making them all gives, and every size from one pixel to the largest drawn without reading
// or writing outside a buffer (the sanitizer build).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/port/vga_look.h"

namespace {

struct Look {
    std::unique_ptr<port::VgaPlan> plan = std::make_unique<port::VgaPlan>();
    std::unique_ptr<port::VgaLines> lines = std::make_unique<port::VgaLines>();
    std::vector<uint32_t> out;

    Look(int w, int h) {
        port::planVgaLook(*plan, w, h);
        out.assign(size_t(plan->width) * size_t(plan->height), 0);
    }
    // The whole box drawn from picture.
    void draw(const std::vector<uint32_t>& picture) {
        bool changed[200];
        std::fill(changed, changed + 200, true);
        port::vgaUpdate(*plan, *lines, picture.data(), changed, true);
        port::vgaRows(*plan, *lines, bytes(), plan->width * 4, 0, plan->height);
    }
    uint8_t* bytes() { return reinterpret_cast<uint8_t*>(out.data()); }
    int channel(int x, int y, int c) const {
        return int(out[size_t(y) * size_t(plan->width) + size_t(x)] >> (8 * c) & 0xFF);
    }
};

std::vector<uint32_t> grey(uint32_t level) {
    return std::vector<uint32_t>(320 * 200, 0xFF000000u | level * 0x010101u);
}

// A mid grey (dim enough that no channel clips at a line's centre) in boxes of 4:3: the darkest
// output row of a scan line pitch against the brightest, in one column, and the columns' spread
// in one row. The gap shows about two thirds of a line's centre at 4 device pixels a line (the
// beam's spread, 0.3 of a pitch, integrated over whole rows); under 2 device pixels a line
// neither scan lines nor mask are drawn, and a grey is one colour all over.
TEST(VgaLook, ScanLinesAndMaskWhereALineHasRoom) {
    struct Case {
        int width, height;
        double lowest, highest; // the darkest row over the brightest
        bool masked;            // columns of one row differ
    };
    const Case cases[] = {
        {640, 480, 1.0, 1.0, false},    {960, 720, 1.0, 1.0, false},
        {1067, 800, 1.0, 1.0, false},   {1440, 1080, 0.65, 0.90, true},
        {1600, 1200, 0.55, 0.80, true}, {2133, 1600, 0.55, 0.80, true},
        {2880, 2160, 0.50, 0.80, true},
    };
    const std::vector<uint32_t> picture = grey(0x60);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        Look look(c.width, c.height);
        look.draw(picture);
        // Rows of the middle of the box, over two scan line pitches; one column.
        int pitchRows = (c.height + 399) / 400;
        int top = c.height / 2, x = c.width / 2;
        int low = 255, high = 0;
        for (int y = top; y < top + 2 * pitchRows; ++y) {
            low = std::min(low, look.channel(x, y, 1));
            high = std::max(high, look.channel(x, y, 1));
        }
        ASSERT_GT(high, 0);
        double ratio = double(low) / high;
        EXPECT_GE(ratio, c.lowest - 1e-9);
        EXPECT_LE(ratio, c.highest + 1e-9);
        bool differ = false;
        for (int dx = 0; dx < 3; ++dx) {
            differ = differ || look.out[size_t(top) * c.width + x + dx] !=
                                   look.out[size_t(top) * c.width + x];
        }
        EXPECT_EQ(differ, c.masked);
        // The brightness over a patch of whole pitches and triads stays the grey's own (and
        // the little its glow adds), whatever is drawn.
        double sum = 0;
        int count = 0;
        for (int y = top; y < top + 8 * pitchRows; ++y) {
            for (int dx = 0; dx < 30; ++dx, ++count) {
                sum += look.channel(x + dx, y, 0) + look.channel(x + dx, y, 1) +
                       look.channel(x + dx, y, 2);
            }
        }
        double mean = sum / (3.0 * count);
        EXPECT_GT(mean, 0x60 * 0.97);
        EXPECT_LT(mean, 0x60 * 1.20);
    }
}

// Small boxes show a grey as one grey: nothing of the look's structure beats with the pixels.
TEST(VgaLook, BelowTheThresholdAGreyIsOneColour) {
    for (int h : {200, 480, 720, 799}) {
        Look look(h * 4 / 3, h);
        look.draw(grey(0x90));
        uint32_t first = look.out[0];
        size_t odd = 0;
        for (uint32_t p : look.out)
            odd += p != first;
        EXPECT_EQ(odd, 0u) << h << " rows";
    }
}

// A picture with bright spots (which glow) changes a little each time; each time only the
// changed rows are said changed and only the output rows they reach are drawn, over the last
// drawing: what shows is what drawing all of it shows.
TEST(VgaLook, OnlyWhatChangedDrawnGivesTheWholeDrawing) {
    for (int h : {720, 1080, 1600}) {
        SCOPED_TRACE(testing::Message() << h << " rows");
        int w = h * 4 / 3;
        std::vector<uint32_t> picture = grey(0x20);
        for (int i = 0; i < 320 * 200; i += 37)
            picture[size_t(i)] = 0xFFFFF0C0u;
        Look parts(w, h), whole(w, h);
        parts.draw(picture);
        for (int f = 0; f < 5; ++f) {
            bool changed[200] = {};
            // A bright block moving across, and one pixel at the bottom right corner.
            for (int y = 80; y < 110; ++y) {
                for (int x = 0; x < 20; ++x)
                    picture[size_t(y) * 320 + size_t(30 + f * 13 + x)] = 0xFFFFFFFFu - uint32_t(f);
                changed[y] = true;
            }
            picture[199 * 320 + 319] ^= 0x00FFFFFFu;
            changed[199] = true;
            port::vgaUpdate(*parts.plan, *parts.lines, picture.data(), changed, false);
            for (int y = 0; y < h; ++y) {
                if (port::vgaRowTouched(*parts.plan, changed, y))
                    port::vgaRows(*parts.plan, *parts.lines, parts.bytes(), w * 4, y, y + 1);
            }
        }
        whole.draw(picture);
        EXPECT_TRUE(parts.out == whole.out);
    }
}

// Every size, odd ones and the extremes, drawn whole and shaded: under the sanitizer any read
// or write outside the plan's tables, the lines or the output is a failure.
TEST(VgaLook, AnySizeStaysInsideItsBuffers) {
    const int sizes[][2] = {{1, 1},      {2, 3},    {7, 1},    {321, 201}, {639, 401},
                            {1001, 777}, {4096, 5}, {3, 4096}, {9000, 2},  {2, 9000}};
    std::vector<uint32_t> picture(320 * 200);
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
    for (const auto& size : sizes) {
        Look look(size[0], size[1]);
        int w = look.plan->width, h = look.plan->height;
        EXPECT_LE(w, port::VgaMaxSize);
        EXPECT_LE(h, port::VgaMaxSize);
        look.draw(picture);
        for (uint32_t p : look.out)
            ASSERT_EQ(p >> 24, 0xFFu) << "every pixel drawn, opaque";
        std::vector<uint8_t> shade(size_t(w) * size_t(h) * 4);
        port::vgaShade(*look.plan, shade.data(), w * 4, true);
    }
}

} // namespace
