// picture_benchmark.cpp — turning the screen into the window's pixels at a present: through a
// table of the 256 colours, against converting every pixel's DAC entry as the window once did.
#include <benchmark/benchmark.h>

#include <cstring>

#include "platform/pc/picture.h"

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

} // namespace
