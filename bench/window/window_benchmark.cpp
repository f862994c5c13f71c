// window_benchmark.cpp — what the window costs and how quickly it answers, measured on the real
// SDL backend: a display is needed (Xvfb will do; DISPLAY set), and SDL_RENDER_DRIVER=software
// gives the figures for SDL's software renderer.
//
//   WindowSession: one whole session in this process. 10 s standing in the menu and 10 s of a
//     fight with no key held: the share of one core the process used (every thread) and the
//     pictures presented a second; then ten menu keys pushed at uneven moments: how long from
//     the key event to the first presented picture that shows it, beyond the wait the game
//     itself chose (the next tick, the next refresh), and how much of that the present took (the
//     picture made from the screen, drawn and sent to the window).
//     Each repetition (--benchmark_repetitions) plays the session again from a machine and a game
//     just switched on.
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
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/random.h"
#include "game/game_state.h"
#include "game/program.h"
#include "game/trace.h"
#include "input/input_handlers.h"
#include "platform/pc/machine.h"
#include "platform/platform.h"
#include "platform/sdl/window.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double wallSeconds() {
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// What the game thread saw, read by the measuring thread.
std::atomic<bool> musicStarted{false}, menuShown{false}, fightStarted{false};
std::atomic<uint64_t> presents{0};
std::mutex seenLock;
struct Seen {
    uint64_t virtualMicros;
    double wall;     // when it happened (a present: when it began)
    double duration; // a present: how long drawing and showing it took
};
std::vector<Seen> presented, stamped;

void onTrace(const char* line) {
    std::string text = line;
    if (text.find("\"music\", \"on\": true") != std::string::npos)
        musicStarted = true;
    if (text.find("\"sequence\", \"number\": 5,") != std::string::npos)
        menuShown = true;
    if (text.rfind("{\"frame\"", 0) == 0)
        fightStarted = true;
}

void onPresent(uint64_t micros, uint64_t drawMicros) {
    ++presents;
    std::lock_guard<std::mutex> hold(seenLock);
    double took = double(drawMicros) / 1e6;
    presented.push_back({micros, wallSeconds() - took, took});
}

void onKeyByte(uint64_t micros, uint8_t byte) {
    if (byte & 0x80)
        return;
    std::lock_guard<std::mutex> hold(seenLock);
    stamped.push_back({micros, wallSeconds(), 0.0});
}

void pushKey(SDL_Scancode s, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.type = e.type;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = s;
    e.key.keysym.sym = SDL_GetKeyFromScancode(s);
    SDL_PushEvent(&e);
}

void typeKey(SDL_Scancode s) {
    pushKey(s, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    pushKey(s, false);
}

template <typename Flag> void waitFor(const Flag& flag) {
    while (!flag)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

struct Share {
    double cpu, presentsPerSecond;
};

// A new session: the flags and pictures of the last one forgotten, the machine and the game as
// they are when switched on.
void startAfresh() {
    musicStarted = false;
    menuShown = false;
    fightStarted = false;
    presents = 0;
    {
        std::lock_guard<std::mutex> hold(seenLock);
        presented.clear();
        stamped.clear();
    }
    pc::reset();
    resetGameState();
    setRandomState(1);
    frameTicks = 0;
}

Share measure(double seconds) {
    double cpu0 = cpuSeconds(), wall0 = wallSeconds();
    uint64_t p0 = presents;
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    double wall = wallSeconds() - wall0;
    return {(cpuSeconds() - cpu0) / wall, double(presents - p0) / wall};
}

void WindowSession(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display (DISPLAY); run it under Xvfb");
        return;
    }
    const char* data = std::getenv("SHIFTFIGHT_DATA");
    if (!data || chdir(data) != 0) {
        state.SkipWithError("set SHIFTFIGHT_DATA to a folder holding the six scene files");
        return;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (auto _ : state) {
        startAfresh();
        traceHooks.writeLine = onTrace;
        traceHooks.clockMicros = pc::machineMicros;
        window::options().onPresent = onPresent;
        if (!platform::init()) {
            state.SkipWithError("the window did not open");
            return;
        }
        pc::listenToInput({onKeyByte, nullptr});
        Share menu{}, fight{};
        std::vector<double> beyond, drawing;
        std::thread player([&] {
            waitFor(musicStarted);
            typeKey(SDL_SCANCODE_SPACE); // past the scroll
            waitFor(menuShown);
            std::this_thread::sleep_for(std::chrono::seconds(1));
            menu = measure(10.0);
            // Ten menu keys at uneven moments; each picture that shows one is waited for.
            uint32_t seed = 7;
            for (int i = 0; i < 10; ++i) {
                seed = seed * 1103515245u + 12345u;
                std::this_thread::sleep_for(std::chrono::milliseconds(300 + seed % 200));
                double pushed = wallSeconds();
                size_t before;
                {
                    std::lock_guard<std::mutex> hold(seenLock);
                    before = stamped.size();
                }
                typeKey(i % 2 ? SDL_SCANCODE_UP : SDL_SCANCODE_DOWN);
                std::this_thread::sleep_for(std::chrono::milliseconds(250));
                std::lock_guard<std::mutex> hold(seenLock);
                if (stamped.size() <= before)
                    continue;
                Seen key = stamped[before];
                for (const Seen& p : presented) {
                    if (p.virtualMicros > key.virtualMicros) {
                        double gameWait = double(p.virtualMicros - key.virtualMicros) / 1e6;
                        // Until the picture is on screen: its present begins, and is done.
                        beyond.push_back((p.wall + p.duration - pushed) - gameWait);
                        drawing.push_back(p.duration);
                        break;
                    }
                }
            }
            typeKey(SDL_SCANCODE_RETURN); // the first opponent
            waitFor(fightStarted);
            fight = measure(10.0);
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        });
        runGame();
        player.join();
        platform::shutdown();
        traceHooks = TraceHooks{};
        std::sort(beyond.begin(), beyond.end());
        std::sort(drawing.begin(), drawing.end());
        state.counters["menu_cpu_pct"] = menu.cpu * 100;
        state.counters["menu_presents_per_s"] = menu.presentsPerSecond;
        state.counters["fight_cpu_pct"] = fight.cpu * 100;
        state.counters["fight_presents_per_s"] = fight.presentsPerSecond;
        if (!beyond.empty()) {
            state.counters["key_beyond_wait_median_ms"] = beyond[beyond.size() / 2] * 1000;
            state.counters["key_beyond_wait_max_ms"] = beyond.back() * 1000;
            // Of that, the present's own time to make, draw and send the picture.
            state.counters["present_median_ms"] = drawing[drawing.size() / 2] * 1000;
        }
    }
}
BENCHMARK(WindowSession)->Iterations(1)->Unit(benchmark::kSecond);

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
    long long ns = 0;
    long rss = 0, hwm = 0, threads = 0;
    int got = std::fscanf(f, "%lld %ld %ld %ld", &ns, &rss, &hwm, &threads);
    std::fclose(f);
    if (got != 4)
        return start;
    start.seconds = double(ns) / 1e9 - began;
    start.rssMb = double(rss) / 1024;
    start.hwmMb = double(hwm) / 1024;
    start.threads = double(threads);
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

} // namespace

BENCHMARK_MAIN();
