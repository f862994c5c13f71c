// The headless runner's speed against real time: a whole game in this process (the title, the
// first opponent's introduction, a fight lost standing still, the defeat), once writing every
// changed picture as --frames does and once writing none. "times_real_time" is the game's
// virtual time over the wall time the run took.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "common/random.h"
#include "game/game_state.h"
#include "game/program.h"
#include "input/input_handlers.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_script.h"
#include "platform/pc/machine.h"
#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

const char* const SceneFiles[] = {"start1.slf", "start2.slf", "drn.slf",
                                  "rck.slf",    "brg.slf",    "fin.slf"};

// Skips the scroll, chooses the first opponent and then leaves the keys alone.
const char* const Keys = "1500 type space\n4000 type enter\n";

// Runs one game in `dir`; returns its virtual length in microseconds.
uint64_t runGameIn(const fs::path& dir, const std::string& framesDir) {
    headless::resetBackend();
    pc::reset();
    resetGameState();
    setRandomState(1);
    frameTicks = 0;
    std::string error;
    headless::loadKeyScript(Keys, error);
    headless::options().framesDir = framesDir;
    fs::path back = fs::current_path();
    fs::current_path(dir);
    platform::init();
    runGame();
    uint64_t length = platform::nowMicros();
    platform::shutdown();
    fs::current_path(back);
    return length;
}

void runnerAgainstRealTime(benchmark::State& state, bool frames) {
    fs::path data = fs::path(SHIFTFIGHT_BUILD_DIR) / "data";
    char pattern[] = "/tmp/shiftfight-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    fs::path dir = pattern, framesDir = dir / "frames";
    try {
        for (const char* f : SceneFiles)
            fs::copy_file(data / f, dir / f);
    } catch (const fs::filesystem_error&) {
        state.SkipWithError("the scene files are not built");
        fs::remove_all(dir);
        return;
    }
    double virtualSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(framesDir);
        fs::create_directory(framesDir);
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        virtualSeconds += double(runGameIn(dir, frames ? framesDir.string() : "")) / 1e6;
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["frames"] = frames ? double(headless::framesWritten()) : 0.0;
    state.counters["times_real_time"] = virtualSeconds / wallSeconds;
    headless::resetBackend();
    fs::remove_all(dir);
}

void BM_RunnerWithFrames(benchmark::State& state) {
    runnerAgainstRealTime(state, true);
}
BENCHMARK(BM_RunnerWithFrames)->Unit(benchmark::kMillisecond);

void BM_RunnerWithoutFrames(benchmark::State& state) {
    runnerAgainstRealTime(state, false);
}
BENCHMARK(BM_RunnerWithoutFrames)->Unit(benchmark::kMillisecond);

} // namespace
