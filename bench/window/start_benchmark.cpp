// start_benchmark.cpp — how quickly and how lightly the window starts, measured on the real
// programs: a display is needed (Xvfb will do; DISPLAY set) and SHIFTFIGHT_DATA naming a folder
// with the six scene files.
//
//   StartToFirstPicture: process start to the first picture shown, for the game (on a journal
//     that closes the window once the title is up) and for a minimal SDL program, in one run; a
//     shim loaded into each notes its first present that shows anything but a black window (the
//     game's first present is the black screen of the graphics mode it has just set), and the
//     memory and threads the process holds at that moment. Its files are in a temporary folder
//     of the run's own, the game's cache among them.
//   StartSideBySide: the same for the game and the minimal program, each with SDL's default
//     renderer and with its software one (the minimal program also with its surface sent as it
//     is), and the game with nothing kept from an earlier start, started in turn ten times:
//     medians, and the game's as a ratio to the minimal program with the software renderer.
//   RendererAnswerLookup: what a start spends, in this process, finding the answer kept about
//     the GL driver (the key's file stats and variables, the file read) before the window opens.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/host/host_folders.h"
#include "platform/sdl/sdl_render_cache.h"

extern char** environ;

namespace {

double monotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// A temporary folder of this run's own (two runs at once must not share files), removed when the
// benchmark ends; empty when none could be made.
struct RunFolder {
    std::string path;
    RunFolder() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/shiftfight-bench-XXXXXX";
        if (mkdtemp(&pattern[0]))
            path = pattern;
    }
    ~RunFolder() {
        if (!path.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    }
};

const std::string& runFolder() {
    static RunFolder folder;
    return folder.path;
}

// What a program's start came to: the seconds from its start to its first presented picture (-1:
// none), and what the process held then (megabytes resident and at most so far, its threads).
struct Start {
    double seconds = -1;
    double rssMb = 0, hwmMb = 0, threads = 0;
};

// Starts a program with the first-present shim loaded and the environment additions given
// ("NAME=value", before the inherited ones so they win), and lets it run to its end.
Start firstPicture(const std::vector<std::string>& args, const std::vector<std::string>& extra) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::string mark = runFolder() + "/first-present";
    std::remove(mark.c_str());
    std::vector<std::string> env = {"LD_PRELOAD=" + std::string(SHIFTFIGHT_SHIM),
                                    "SHIFTFIGHT_FIRST_PRESENT_FILE=" + mark};
    env.insert(env.end(), extra.begin(), extra.end());
    for (char** e = environ; *e; ++e) {
        std::string name = std::string(*e).substr(0, std::string(*e).find('='));
        bool overridden = false;
        for (const std::string& x : env)
            overridden = overridden || x.compare(0, name.size() + 1, name + "=") == 0;
        if (!overridden)
            env.push_back(*e);
    }
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(&e[0]);
    envp.push_back(nullptr);
    Start start;
    double began = monotonicSeconds();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
        return start;
    int status = 0;
    waitpid(pid, &status, 0);
    FILE* f = std::fopen(mark.c_str(), "r");
    if (!f)
        return start;
    char text[128] = {};
    size_t n = std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    // "nanoseconds rss hwm threads"
    double values[4] = {};
    char* at = text;
    for (double& v : values) {
        char* end = nullptr;
        v = double(std::strtoll(at, &end, 10));
        if (n == 0 || end == at)
            return start;
        at = end;
    }
    start.seconds = values[0] / 1e9 - began;
    start.rssMb = values[1] / 1024;
    start.hwmMb = values[2] / 1024;
    start.threads = values[3];
    return start;
}

// The journal the game starts on: it closes the window once the title is up (about 60 ms in).
// Empty when it could not be written.
std::string closingJournal() {
    std::string journal = runFolder() + "/close.keys";
    FILE* f = std::fopen(journal.c_str(), "w");
    if (!f)
        return "";
    std::fputs("200 close window\n", f);
    std::fclose(f);
    return journal;
}

// The programs compared at start-up, each with its settings: the game (its renderer's answer kept
// from an earlier start, or a start with nothing kept) and the minimal SDL program, with SDL's
// default renderer or its software one. SDL's software renderer sends its surface to the window
// through an accelerated renderer of its own unless told not to (SDL_FRAMEBUFFER_ACCELERATION=0,
// "surface"): that is the least a window's first picture costs.
struct Contender {
    const char* name;
    bool game;
    bool software;
    bool coldCache;
    bool plainSurface;
};
constexpr Contender Contenders[] = {
    {"minimal_default", false, false, false, false},
    {"minimal_software", false, true, false, false},
    {"minimal_surface", false, true, false, true},
    {"game_default", true, false, false, false},
    {"game_software", true, true, false, false},
    {"game_default_cold", true, false, true, false},
};
constexpr size_t MinimalSoftware = 1, MinimalSurface = 2, GameDefault = 3, GameCold = 5;

Start startOnce(const Contender& c, const std::string& journal, int run) {
    std::vector<std::string> args =
        c.game ? std::vector<std::string>{SHIFTFIGHT_GAME, "--no-journal", "--replay", journal}
               : std::vector<std::string>{SHIFTFIGHT_MINIMAL_WINDOW};
    // A folder for what the game keeps between starts: one for every warm start, a new one for
    // each cold start.
    std::string cache =
        runFolder() + (c.coldCache ? "/cold-cache-" + std::to_string(run) : std::string("/cache"));
    std::vector<std::string> extra = {"XDG_CACHE_HOME=" + cache};
    if (c.software)
        extra.push_back("SDL_RENDER_DRIVER=software");
    if (c.plainSurface)
        extra.push_back("SDL_FRAMEBUFFER_ACCELERATION=0");
    Start s = firstPicture(args, extra);
    if (c.coldCache) {
        std::error_code ignored;
        std::filesystem::remove_all(cache, ignored);
    }
    return s;
}

bool startReady(benchmark::State& state, std::string& journal) {
    const char* data = std::getenv("SHIFTFIGHT_DATA");
    if (!std::getenv("DISPLAY") || !data) {
        state.SkipWithError("needs DISPLAY and SHIFTFIGHT_DATA");
        return false;
    }
    if (runFolder().empty() || (journal = closingJournal()).empty()) {
        state.SkipWithError("no temporary folder");
        return false;
    }
    if (chdir(data) != 0) {
        state.SkipWithError("SHIFTFIGHT_DATA is not a folder");
        return false;
    }
    return true;
}

// Process start to its first presented picture, and what the process holds then, for one of the
// contenders (in the environment as it is, the cache warmed by an earlier start).
void StartToFirstPicture(benchmark::State& state) {
    std::string journal;
    if (!startReady(state, journal))
        return;
    Contender c = {state.range(0) == 1 ? "game" : "minimal", state.range(0) == 1, false, false,
                   false};
    startOnce(c, journal, 0);
    double rss = 0, hwm = 0, threads = 0;
    for (auto _ : state) {
        Start s = startOnce(c, journal, 0);
        if (s.seconds < 0) {
            state.SkipWithError("could not time the program's first picture");
            return;
        }
        state.SetIterationTime(s.seconds);
        rss += s.rssMb;
        hwm += s.hwmMb;
        threads += s.threads;
    }
    state.counters["rss_mb"] = benchmark::Counter(rss, benchmark::Counter::kAvgIterations);
    state.counters["hwm_mb"] = benchmark::Counter(hwm, benchmark::Counter::kAvgIterations);
    state.counters["threads"] = benchmark::Counter(threads, benchmark::Counter::kAvgIterations);
    state.SetLabel(c.game ? "shiftfight" : "minimal SDL program");
}
BENCHMARK(StartToFirstPicture)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Every contender started in turn, round after round, so a busy moment of the machine falls on
// all of them alike: the median of each one's first picture, resident and peak megabytes and
// threads, and the game's with its default settings as a ratio to the minimal program with the
// software renderer, as SDL sets it up and drawing straight into its surface.
void StartSideBySide(benchmark::State& state) {
    std::string journal;
    if (!startReady(state, journal))
        return;
    constexpr int Rounds = 10;
    constexpr size_t Count = sizeof Contenders / sizeof Contenders[0];
    for (auto _ : state) {
        std::vector<Start> starts[Count];
        startOnce(Contenders[GameDefault], journal, 0); // the warm starts' cache, written once
        for (int run = 0; run < Rounds; ++run) {
            for (size_t i = 0; i < Count; ++i) {
                Start s = startOnce(Contenders[i], journal, run);
                if (s.seconds < 0) {
                    state.SkipWithError("could not time a program's first picture");
                    return;
                }
                starts[i].push_back(s);
            }
        }
        double ms[Count], rss[Count];
        for (size_t i = 0; i < Count; ++i) {
            std::vector<double> t, r, h, n;
            for (const Start& s : starts[i]) {
                t.push_back(s.seconds * 1000);
                r.push_back(s.rssMb);
                h.push_back(s.hwmMb);
                n.push_back(s.threads);
            }
            std::string name = Contenders[i].name;
            ms[i] = median(t);
            rss[i] = median(r);
            state.counters[name + "_ms"] = ms[i];
            state.counters[name + "_rss_mb"] = rss[i];
            state.counters[name + "_hwm_mb"] = median(h);
            state.counters[name + "_threads"] = median(n);
        }
        for (size_t peer : {MinimalSoftware, MinimalSurface}) {
            std::string to = std::string("_to_") + Contenders[peer].name;
            state.counters["game_default_time" + to] = ms[GameDefault] / ms[peer];
            state.counters["game_default_rss" + to] = rss[GameDefault] / rss[peer];
            state.counters["game_cold_time" + to] = ms[GameCold] / ms[peer];
            state.counters["game_cold_rss" + to] = rss[GameCold] / rss[peer];
        }
    }
}
BENCHMARK(StartSideBySide)->Iterations(1)->Unit(benchmark::kSecond);

// The lookup each start makes before its window opens, on this machine's files, against an
// answer kept in a temporary folder.
void RendererAnswerLookup(benchmark::State& state) {
    if (runFolder().empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    Dl_info info{};
    void* init = dlsym(RTLD_DEFAULT, "SDL_Init");
    std::string sdl = init && dladdr(init, &info) && info.dli_fname ? info.dli_fname : "";
    std::string path = runFolder() + "/lookup/renderer";
    std::vector<std::string> extra = {"sdl", "gpu-nodes no"};
    sdl::keepVerdict(path, sdl::driverKey(sdl::driverFiles(sdl), environ, extra),
                     sdl::RendererVerdict::CpuGl, "");
    size_t files = 0;
    for (auto _ : state) {
        std::vector<std::string> list = sdl::driverFiles(sdl);
        files = list.size();
        bool gpu = sdl::hasGpuNodes("/dev/dri") || sdl::hasNvidiaNodes("/dev");
        benchmark::DoNotOptimize(gpu);
        sdl::RendererVerdict v = sdl::keptVerdict(path, sdl::driverKey(list, environ, extra));
        benchmark::DoNotOptimize(v);
    }
    state.counters["files"] = double(files);
}
BENCHMARK(RendererAnswerLookup)->Unit(benchmark::kMicrosecond);

} // namespace
