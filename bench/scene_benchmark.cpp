// One step of a fight-like frame against a plain copy of the background, and a full-size load.
//
// The frame: the background plus eight 60 x 100 sprites with about half their pixels transparent:
// five at natural size, one doubled, one shrunk by a factor of 2, two of them mirrored, one cut
// at the left edge.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "gfx/sprite_blit.h"
#include "scene/sequence_player.h"
#include "support/test_scene.h"

namespace {

SceneWriter fightLikeScene() {
    SceneWriter w;
    for (int i = 0; i < 768; ++i)
        w.palette[i] = uint8_t(i % 64);
    w.background.resize(slf::BackgroundBytes);
    for (size_t i = 0; i < w.background.size(); ++i)
        w.background[i] = uint8_t(1 + i % 200);
    // A fighter-like sprite: an opaque body with transparent surroundings, about half and half.
    std::vector<uint8_t> px(60 * 100);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 60; ++x) {
            int dx = x - 30, dy = y - 50;
            bool inside = dx * dx * 4 + dy * dy < 52 * 52 && (x + y) % 11 != 0;
            px[size_t(y) * 60 + size_t(x)] = inside ? uint8_t(16 + (x * 3 + y) % 64) : 0;
        }
    }
    uint32_t img = addImage(w, 60, 100, px.data());
    addImageEntry(w, img);
    struct Item {
        int16_t x, y, sizeChange, mirrored;
    } items[8] = {
        {20, 20, 0, 0},  {90, 25, 0, 1},  {150, 20, 0, 0},   {210, 30, 0, 1},
        {-25, 20, 0, 0}, {100, 0, 60, 0}, {260, 50, -30, 0}, {40, 60, 0, 0},
    };
    std::vector<WriterPlacement> placements;
    for (int i = 0; i < 8; ++i) {
        WriterPlacement p;
        p.image = img;
        p.x = items[i].x;
        p.y = items[i].y;
        p.depth = int16_t(i);
        p.sizeChange = items[i].sizeChange;
        p.mirrored = items[i].mirrored;
        placements.push_back(p);
    }
    int f = addFrame(w, placements);
    addSequence(w, f, 1);
    return w;
}

struct Fixture {
    std::unique_ptr<LoadedScene> loaded = loadBytes(buildScene(fightLikeScene()));
    std::vector<uint8_t> work = std::vector<uint8_t>(WorkBytes, 0);
    SequencePlayer player{};
    Fixture() { player.workBuffer = work.data(); }
};

void BM_StepFightFrame(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        startSequence(f.player, *f.loaded->scene, 0, 0, 0, 0);
        stepSequences(f.player, *f.loaded->scene);
        benchmark::DoNotOptimize(f.work.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StepFightFrame);

void BM_CopyBackground(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        std::memcpy(f.work.data(), f.loaded->scene->background, WorkBytes);
        benchmark::DoNotOptimize(f.work.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyBackground);

// Both in one run, alternating, so the ratio compares like with like on a busy machine.
void BM_StepFightFrameOverCopy(benchmark::State& state) {
    Fixture f;
    std::vector<uint8_t> copy(WorkBytes);
    double stepNs = 0, copyNs = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 64; ++i) {
            std::memcpy(copy.data(), f.loaded->scene->background, WorkBytes);
            benchmark::ClobberMemory();
        }
        auto t1 = std::chrono::steady_clock::now();
        for (int i = 0; i < 64; ++i) {
            startSequence(f.player, *f.loaded->scene, 0, 0, 0, 0);
            stepSequences(f.player, *f.loaded->scene);
            benchmark::ClobberMemory();
        }
        auto t2 = std::chrono::steady_clock::now();
        copyNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        stepNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    state.counters["step_ns"] = stepNs / (64.0 * double(state.iterations()));
    state.counters["copy_ns"] = copyNs / (64.0 * double(state.iterations()));
    state.counters["ratio"] = stepNs / copyNs;
}
BENCHMARK(BM_StepFightFrameOverCopy);

void BM_LoadFullSizeScene(benchmark::State& state) {
    SceneWriter w = fightLikeScene();
    size_t base = buildScene(w).size();
    w.trailing.assign(slf::SceneAreaBytes - base, 0); // exactly 284,480 bytes
    TempFile file(buildScene(w));
    auto s = std::make_unique<LoadedScene>();
    for (auto _ : state) {
        LoadReport r = readScene(*s->scene, s->area.get(), file.path.c_str());
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * slf::SceneAreaBytes);
}
BENCHMARK(BM_LoadFullSizeScene);

} // namespace
