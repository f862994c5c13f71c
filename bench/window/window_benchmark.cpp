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
//   (The start-up benchmarks are in start_benchmark.cpp.)
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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

} // namespace

BENCHMARK_MAIN();
