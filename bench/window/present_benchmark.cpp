// present_benchmark.cpp — what showing one picture costs, piece by piece.
//
//   ScalePicture: the CPU scaling of the whole picture into a box (the window's drawing without a
//     renderer), per mode and box size; no display needed.
//   SendSurface: SDL_UpdateWindowSurface of a whole window of that size, and of a band of 40
//     rows, with the surface sent as it is (no GL); needs a display.
//   RendererPieces: SDL's software renderer drawing the picture as the window once did (the
//     blown-up texture filled, the linear copy to the box, the present), each piece timed on its
//     own, with the window's surface sent through GL where SDL finds it (arg 1) or as it is
//     (arg 0); needs a display.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/port/picture_scale.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<uint32_t> testPicture() {
    std::vector<uint32_t> p(320 * 200);
    for (int i = 0; i < 320 * 200; ++i)
        p[size_t(i)] = 0xFF000000u | uint32_t(i % 320 * 0x010305 + i / 320 * 0x030201);
    return p;
}

void ScalePicture(benchmark::State& state) {
    auto filter = port::ScaleFilter(state.range(0));
    int w = int(state.range(1)), h = int(state.range(2));
    auto plan = std::make_unique<port::ScalePlan>();
    port::planScale(*plan, filter, w, h);
    std::vector<uint32_t> picture = testPicture(), out(size_t(w) * size_t(h));
    for (auto _ : state) {
        port::scaleRows(*plan, picture.data(), reinterpret_cast<uint8_t*>(out.data()), w * 4, 0, h);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel(filter == port::ScaleFilter::Nearest ? "nearest" : "sharp");
}
// The 960 x 720 window and a 1920 x 1080 screen: sharp 4:3, integer-only, square pixels.
BENCHMARK(ScalePicture)
    ->Args({1, 960, 720})
    ->Args({0, 960, 720})
    ->Args({1, 800, 600})
    ->Args({1, 1440, 1080})
    ->Args({0, 1280, 960})
    ->Args({1, 1728, 1080})
    ->Unit(benchmark::kMicrosecond);

struct TestWindow {
    SDL_Window* window = nullptr;
    bool open(int w, int h, bool throughGl) {
        if (!std::getenv("DISPLAY"))
            return false;
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, throughGl ? "1" : "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return false;
        window = SDL_CreateWindow("present bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  w, h, 0);
        return window != nullptr;
    }
    ~TestWindow() {
        if (window)
            SDL_DestroyWindow(window);
        // Down with the video, so the next window chooses how its surface is sent afresh.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

void SendSurface(benchmark::State& state) {
    int w = int(state.range(0)), h = int(state.range(1));
    bool band = state.range(2) != 0;
    TestWindow tw;
    SDL_Surface* s = tw.open(w, h, false) ? SDL_GetWindowSurface(tw.window) : nullptr;
    if (!s) {
        state.SkipWithError("needs a display (DISPLAY); run it under Xvfb");
        return;
    }
    SDL_FillRect(s, nullptr, 0x203040);
    SDL_Rect rows{0, h / 2, w, 40};
    for (auto _ : state) {
        if (band) {
            SDL_UpdateWindowSurfaceRects(tw.window, &rows, 1);
        } else {
            SDL_UpdateWindowSurface(tw.window);
        }
    }
    state.SetLabel(band ? "40 rows" : "whole window");
}
BENCHMARK(SendSurface)
    ->Args({960, 720, 0})
    ->Args({960, 720, 1})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->Unit(benchmark::kMicrosecond);

double since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

void RendererPieces(benchmark::State& state) {
    bool throughGl = state.range(0) != 0;
    int w = int(state.range(1)), h = int(state.range(2));
    TestWindow tw;
    SDL_Renderer* r = tw.open(w, h, throughGl)
                          ? SDL_CreateRenderer(tw.window, -1, SDL_RENDERER_SOFTWARE)
                          : nullptr;
    if (!r) {
        state.SkipWithError("needs a display (DISPLAY); run it under Xvfb");
        return;
    }
    // The sharp mode's box and blow-up, as the window drew them.
    int bw = w, bh = w * 3 / 4;
    if (bh > h) {
        bh = h;
        bw = h * 4 / 3;
    }
    SDL_Rect box{(w - bw) / 2, (h - bh) / 2, bw, bh};
    int fx = (bw + 319) / 320, fy = (bh + 199) / 200;
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                       320 * fx, 200 * fy);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    std::vector<uint32_t> picture = testPicture();
    double fill = 0, copy = 0, present = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        void* texels = nullptr;
        int pitch = 0;
        SDL_LockTexture(t, nullptr, &texels, &pitch);
        for (int y = 0; y < 200 * fy; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(texels) + y * pitch);
            for (int x = 0; x < 320 * fx; ++x)
                row[x] = picture[size_t(y / fy) * 320 + size_t(x / fx)];
        }
        SDL_UnlockTexture(t);
        fill += since(t0);
        auto t1 = Clock::now();
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_RenderCopy(r, t, nullptr, &box);
        SDL_RenderFlush(r);
        copy += since(t1);
        auto t2 = Clock::now();
        SDL_RenderPresent(r);
        present += since(t2);
    }
    double n = double(state.iterations());
    state.counters["fill_ms"] = fill / n * 1000;
    state.counters["copy_ms"] = copy / n * 1000;
    state.counters["present_ms"] = present / n * 1000;
    state.SetLabel(throughGl ? "surface through GL" : "surface as it is");
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
}
BENCHMARK(RendererPieces)
    ->Args({1, 960, 720})
    ->Args({0, 960, 720})
    ->Args({1, 1920, 1080})
    ->Args({0, 1920, 1080})
    ->Unit(benchmark::kMillisecond);

} // namespace
