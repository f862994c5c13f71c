// picture_benchmark.cpp — turning the screen into the window's pixels at a present: through a
// table of the 256 colours, against converting every pixel's DAC entry as the window once did;
// and the VGA monitor look drawn on the CPU into a box (the window without a renderer), a whole
// picture and a picture where a fight's fighters moved.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/pc/picture.h"
#include "platform/port/vga_look.h"

namespace {

pc::VideoState fightLikeScreen() {
    pc::VideoState v{};
    v.mode = 0x13;
    for (int i = 0; i < 768; ++i)
        v.dac[i] = uint8_t((i * 7) & 63);
    for (int i = 0; i < platform::ScreenBytes; ++i)
        v.screen[i] = uint8_t((i * 31) ^ (i >> 7));
    return v;
}

void PictureThroughTheColourTable(benchmark::State& state) {
    static pc::VideoState video = fightLikeScreen();
    static uint32_t argb[platform::ScreenBytes];
    for (auto _ : state) {
        pc::renderPictureArgb(video, argb);
        benchmark::DoNotOptimize(argb[0]);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(PictureThroughTheColourTable)->Unit(benchmark::kMicrosecond);

// Every pixel looks its DAC entry up and converts three components.
void PicturePixelByPixel(benchmark::State& state) {
    static pc::VideoState video = fightLikeScreen();
    static uint32_t argb[platform::ScreenBytes];
    for (auto _ : state) {
        const pc::VideoState& v = video;
        int shift = (v.panning & 7) / 2;
        for (int i = 0; i < platform::ScreenBytes; ++i) {
            int src = i + shift;
            uint8_t index = src < platform::ScreenBytes ? v.screen[src] : 0;
            const uint8_t* c = &v.dac[index * 3];
            argb[i] = 0xFF000000u | uint32_t(pc::dacTo8(c[0])) << 16 |
                      uint32_t(pc::dacTo8(c[1])) << 8 | pc::dacTo8(c[2]);
        }
        benchmark::DoNotOptimize(argb[0]);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(PicturePixelByPixel)->Unit(benchmark::kMicrosecond);

// The look at a box of w x h: every line made again and every output row drawn (arg 2 = 0), or
// only what a fight's moving fighters change (rows 60 .. 160 of the picture, arg 2 = 1).
void VgaLook(benchmark::State& state) {
    int w = int(state.range(0)), h = int(state.range(1));
    bool fight = state.range(2) != 0;
    auto plan = std::make_unique<port::VgaPlan>();
    auto lines = std::make_unique<port::VgaLines>();
    port::planVgaLook(*plan, w, h);
    static pc::VideoState video = fightLikeScreen();
    static uint32_t argb[platform::ScreenBytes];
    pc::renderPictureArgb(video, argb);
    std::vector<uint32_t> out(size_t(w) * size_t(h));
    auto* bytes = reinterpret_cast<uint8_t*>(out.data());
    bool changed[200];
    std::memset(changed, 1, sizeof changed);
    port::vgaUpdate(*plan, *lines, argb, changed, true);
    uint32_t frame = 0;
    for (auto _ : state) {
        for (int y = 0; y < 200; ++y)
            changed[y] = !fight || (y >= 60 && y < 160);
        if (fight) {
            // The fighters move: a few pixels of each changed row change.
            ++frame;
            for (int y = 60; y < 160; ++y)
                argb[y * 320 + 100 + frame % 50] ^= 0x00404040u;
        }
        port::vgaUpdate(*plan, *lines, argb, changed, !fight);
        int first = h, last = 0;
        for (int y = 0; y < h; ++y) {
            if (port::vgaRowTouched(*plan, changed, y)) {
                first = y < first ? y : first;
                last = y + 1;
            }
        }
        port::vgaRows(*plan, *lines, bytes, w * 4, first, last);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel(fight ? "fighters moved" : "whole picture");
}
// The 960 x 720 window's box, and the 4:3, square-pixel and whole-screen boxes of 1920 x 1080.
BENCHMARK(VgaLook)
    ->Args({960, 720, 0})
    ->Args({1440, 1080, 0})
    ->Args({1728, 1080, 0})
    ->Args({1920, 1080, 0})
    ->Args({960, 720, 1})
    ->Args({1440, 1080, 1})
    ->Unit(benchmark::kMicrosecond);

} // namespace
