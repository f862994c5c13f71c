// sdl_platform.cpp — the window backend: host events (handed to the port, sdl_port.cpp), the
// virtual clock paced to the wall clock, and the picture handed to the display (sdl_display.cpp).
// The game's clock paces everything: vsync is never used, and a refresh whose picture did not
// change presents nothing.
#include <SDL.h>

#include <csignal>
#include <cstdio>

#include "platform/pc/machine.h"
#include "platform/pc/pacer.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_port.h"
#include "platform/sdl/sdl_render_choice.h"
#include "platform/sdl/window.h"

namespace {

struct Window {
    SDL_Window* window = nullptr;
    uint64_t startCounter = 0;
    uint64_t counterHz = 1;
    uint64_t lastPump = 0;
    size_t replayNext = 0;
};

Window win;
volatile std::sig_atomic_t signalled = 0;

void onSignal(int) {
    signalled = 1;
}

uint64_t wallMicros() {
    uint64_t ticks = SDL_GetPerformanceCounter() - win.startCounter;
    return ticks / win.counterHz * 1000000 + ticks % win.counterHz * 1000000 / win.counterHz;
}
void handleEvent(const SDL_Event& e) {
    if (sdl::portEvent(e))
        return;
    switch (e.type) {
    case SDL_QUIT:
        pc::hostQuit(pc::QuitWay::WindowClosed);
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_EXPOSED) {
            sdl::displayRedraw();
        }
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        sdl::displayTexturesLost();
        break;
    default:
        break;
    }
}

void pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        handleEvent(e);
    sdl::portPoll();
    if (signalled)
        pc::hostQuit(pc::QuitWay::Signal);
    win.lastPump = wallMicros();
}

// Takes the events SDL has already fetched from the window system, without asking it again.
void takeFetchedEvents() {
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
        handleEvent(e);
}

// The pacer's wait: the first event wakes it at once. The wait itself fetches the window
// system's events as it ends, so they are only taken, not fetched again.
void waitForInput(uint64_t timeoutMicros) {
    if (!win.window) {
        // No window (closed after a fatal error): just let the time pass.
        SDL_Delay(uint32_t(timeoutMicros / 1000));
        return;
    }
    SDL_Event e;
    uint32_t ms = uint32_t(timeoutMicros / 1000);
    if (ms == 0 || signalled) {
        pumpEvents();
        return;
    }
    if (SDL_WaitEventTimeout(&e, int(ms)))
        handleEvent(e);
    takeFetchedEvents();
    sdl::portPoll();
    if (signalled)
        pc::hostQuit(pc::QuitWay::Signal);
    win.lastPump = wallMicros();
}

// A replay's bytes are the host input: each enters at the wait that reaches its time.
void feedReplayUpTo(uint64_t t) {
    const auto& bytes = window::options().replay;
    while (win.replayNext < bytes.size() && bytes[win.replayNext].micros <= t) {
        const auto& b = bytes[win.replayNext++];
        if (b.close) {
            pc::hostQuit(pc::QuitWay::WindowClosed);
        } else {
            pc::hostKeyByte(b.byte);
        }
    }
}

} // namespace

namespace window {

Options& options() {
    static Options o;
    return o;
}

} // namespace window

namespace backend {

bool open() {
    if (win.window)
        return true;
    sdl::rendererLookAhead(); // a child may ask the GL driver while SDL starts
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "shiftfight: SDL could not start: %s\n", SDL_GetError());
        sdl::rendererKeepAnswer();
        return false;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::signal(SIGHUP, onSignal);
    win.counterHz = SDL_GetPerformanceFrequency();
    win.startCounter = SDL_GetPerformanceCounter();
    win.replayNext = 0;
    pc::backendWaitsFreeUntil(0);
    pc::pacerStart({wallMicros, waitForInput}, pc::machineMicros());
    win.window = SDL_CreateWindow("shiftfight", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960,
                                  720, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!win.window) {
        std::fprintf(stderr, "shiftfight: no window: %s\n", SDL_GetError());
        sdl::rendererKeepAnswer();
        SDL_Quit();
        return false;
    }
    SDL_SetWindowMinimumSize(win.window, 320, 240);
    if (!sdl::displayOpen(win.window)) {
        SDL_DestroyWindow(win.window);
        win.window = nullptr;
        sdl::rendererKeepAnswer();
        SDL_Quit();
        return false;
    }
    sdl::portOpen(win.window);
    sdl::displayPicture(pc::video());
    sdl::audioOpen();
    return true;
}

void close() {
    if (!win.window)
        return;
    sdl::audioClose();
    sdl::portClose();
    sdl::displayClose();
    sdl::rendererKeepAnswer();
    SDL_DestroyWindow(win.window);
    win.window = nullptr;
    pc::backendWaitsFreeUntil(0);
    SDL_Quit();
}

void poll(uint64_t) {
    if (!win.window)
        return;
    // Pumping costs tens of microseconds and the effects step every 20: once a millisecond.
    if (wallMicros() - win.lastPump < 1000)
        return;
    pumpEvents();
}

bool grantsMemory(uint32_t) {
    return true; // the host's memory: what it cannot give, reserveMemory finds out
}

uint64_t waitUntil(uint64_t now, uint64_t t, bool) {
    const auto& bytes = window::options().replay;
    bool replaying = window::options().replaying;
    uint64_t reached = t;
    if (!replaying) {
        reached = pc::pacedWait(now, t);
    } else {
        uint64_t until = t;
        if (win.replayNext < bytes.size() && bytes[win.replayNext].micros < until)
            until = bytes[win.replayNext].micros > now ? bytes[win.replayNext].micros : now + 1;
        reached = pc::pacedWait(now, until);
        feedReplayUpTo(reached);
    }
    // Until the clock runs as far ahead of the wall clock as the pacer lets it (about a
    // millisecond), the waits the machine makes (the effects' 20 µs steps) need no pacing: the
    // machine lets its clock run by itself there (poll still takes the events once a wall-clock
    // millisecond), and asks again at the first wait beyond, at a replayed byte's moment, or
    // after a millisecond of the game's own when it is catching up.
    uint64_t quiet = win.window ? pc::pacerFreeUntil(reached) : 0;
    if (replaying && win.replayNext < bytes.size() && bytes[win.replayNext].micros < quiet)
        quiet = bytes[win.replayNext].micros;
    pc::backendWaitsFreeUntil(quiet);
    return reached;
}

void present(const pc::VideoState& video, uint64_t micros) {
    if (!win.window)
        return;
    uint64_t start = wallMicros();
    sdl::displayPicture(video);
    if (window::options().onPresent)
        window::options().onPresent(micros, wallMicros() - start);
}

} // namespace backend
