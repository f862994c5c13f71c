// The headless runner's speed against real time: a whole game in this process (the title, the
// first opponent's introduction, a fight lost standing still, the defeat), once writing every
// changed picture as --frames does and once writing none; a long session of the same (a quarter
// of an hour of fights lost standing still, each answered with "y"), without frames, with frames
// into an empty folder and with frames over the frames of the same session's last run; and
// shiftfight-headless itself with --frames, in a process of its own as a player starts it.
// "times_real_time" is the game's virtual time over the wall time the run took.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "common/random.h"
#include "common/scene_contract.h"
#include "game/game_state.h"
#include "game/program.h"
#include "input/input_handlers.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_script.h"
#include "platform/pc/machine.h"
#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

using contract::SceneFiles;

// Skips the scroll, chooses the first opponent and then leaves the keys alone.
const char* const Keys = "1500 type space\n4000 type enter\n";

// About sixteen minutes: the same start, then "y" every second to play the lost fight again.
std::string longSessionKeys() {
    std::string keys = Keys;
    for (int ms = 6000; ms <= 1000000; ms += 1000)
        keys += std::to_string(ms) + " type y\n";
    return keys;
}

// Runs one game in `dir`; returns its virtual length in microseconds.
uint64_t runGameIn(const fs::path& dir, const std::string& framesDir,
                   const std::string& keys = Keys) {
    headless::resetBackend();
    pc::reset();
    resetGameState();
    setRandomState(1);
    frameTicks = 0;
    std::string error;
    headless::loadKeyScript(keys, error);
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

// A temporary folder with the scene files in it; empty when there is none.
fs::path makeRunFolder(benchmark::State& state) {
    fs::path data = fs::path(SHIFTFIGHT_BUILD_DIR) / "data";
    char pattern[] = "/tmp/shiftfight-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        state.SkipWithError("no temporary folder");
        return {};
    }
    fs::path dir = pattern;
    try {
        for (const char* f : SceneFiles)
            fs::copy_file(data / f, dir / f);
    } catch (const fs::filesystem_error&) {
        state.SkipWithError("the scene files are not built");
        fs::remove_all(dir);
        return {};
    }
    return dir;
}

enum class Frames : uint8_t { None, IntoEmptyFolder, OverOldFrames };

void runnerAgainstRealTime(benchmark::State& state, Frames frames, const std::string& keys = Keys) {
    fs::path dir = makeRunFolder(state), framesDir = dir / "frames";
    if (dir.empty())
        return;
    fs::create_directory(framesDir);
    if (frames == Frames::OverOldFrames)
        runGameIn(dir, framesDir.string(), keys); // the frames of a run before
    double virtualSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        if (frames != Frames::OverOldFrames) {
            state.PauseTiming();
            fs::remove_all(framesDir);
            fs::create_directory(framesDir);
            state.ResumeTiming();
        }
        auto t0 = std::chrono::steady_clock::now();
        virtualSeconds +=
            double(runGameIn(dir, frames != Frames::None ? framesDir.string() : "", keys)) / 1e6;
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["frames"] = frames != Frames::None ? double(headless::framesWritten()) : 0.0;
    state.counters["times_real_time"] = virtualSeconds / wallSeconds;
    headless::resetBackend();
    fs::remove_all(dir);
}

void BM_RunnerWithFrames(benchmark::State& state) {
    runnerAgainstRealTime(state, Frames::IntoEmptyFolder);
}
BENCHMARK(BM_RunnerWithFrames)->Unit(benchmark::kMillisecond);

void BM_RunnerWithoutFrames(benchmark::State& state) {
    runnerAgainstRealTime(state, Frames::None);
}
BENCHMARK(BM_RunnerWithoutFrames)->Unit(benchmark::kMillisecond);

// Arg: 0 no frames, 1 frames into an empty folder, 2 frames over the last run's.
void BM_RunnerLongSession(benchmark::State& state) {
    static const char* const Labels[] = {"no frames", "frames into an empty folder",
                                         "frames over the last run's"};
    runnerAgainstRealTime(state, Frames(state.range(0)), longSessionKeys());
    state.SetLabel(Labels[state.range(0)]);
}
BENCHMARK(BM_RunnerLongSession)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The program's run is the same game as the one in this process, so it lasts as long in virtual
// time; its wall time includes starting the process.
void BM_RunnerProgramWithFrames(benchmark::State& state) {
    fs::path dir = makeRunFolder(state), framesDir = dir / "frames";
    if (dir.empty())
        return;
    FILE* keys = std::fopen((dir / "keys.txt").c_str(), "w");
    if (!keys || std::fputs(Keys, keys) < 0 || std::fclose(keys) != 0) {
        state.SkipWithError("cannot write the key script");
        fs::remove_all(dir);
        return;
    }
    double virtualLength = double(runGameIn(dir, "")) / 1e6;
    std::string program = SHIFTFIGHT_HEADLESS;
    std::string dirArg = dir.string(), keysArg = (dir / "keys.txt").string();
    std::string framesArg = framesDir.string();
    char* argv[] = {program.data(),   const_cast<char*>("--data"),
                    dirArg.data(),    const_cast<char*>("--keys"),
                    keysArg.data(),   const_cast<char*>("--frames"),
                    framesArg.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    double virtualSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(framesDir);
        fs::create_directory(framesDir);
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        pid_t pid = 0;
        int status = 0;
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0 ||
            waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
            state.SkipWithError("shiftfight-headless did not run");
            break;
        }
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        virtualSeconds += virtualLength;
    }
    posix_spawn_file_actions_destroy(&actions);
    state.counters["times_real_time"] = wallSeconds > 0 ? virtualSeconds / wallSeconds : 0.0;
    headless::resetBackend();
    fs::remove_all(dir);
}
BENCHMARK(BM_RunnerProgramWithFrames)->Unit(benchmark::kMillisecond);

} // namespace
