// sdl_platform.cpp — the window backend: host events, the virtual clock paced to the wall clock,
// and the picture shown at 4:3 with sharp scaling (an integer nearest-neighbour prescale, then a
// linear scale to the window). F10 cycles sharp 4:3, integer-only 4:3 and square pixels; F11 and
// Alt+Enter toggle fullscreen. The game's clock paces everything: vsync is never used, and a
// refresh whose picture did not change presents nothing.
#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstring>

#include "platform/pc/machine.h"
#include "platform/pc/pacer.h"
#include "platform/pc/picture.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_hooks.h"
#include "platform/sdl/sdl_overlay.h"
#include "platform/sdl/window.h"

namespace {

enum class ScaleMode { Sharp43, Integer43, Square, Count };

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* picture = nullptr;   // 320 x 200, nearest
    SDL_Texture* prescaled = nullptr; // integer multiple of the picture, linear
    int prescaleX = 0, prescaleY = 0;
    bool prescaledFresh = false; // holds the picture in win.pixels
    ScaleMode mode = ScaleMode::Sharp43;
    uint64_t startCounter = 0;
    uint64_t counterHz = 1;
    uint64_t lastPump = 0;
    bool enterSwallowed = false; // the Enter of Alt+Enter never reaches the game
    size_t replayNext = 0;
    uint32_t pixels[platform::ScreenBytes];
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
// The rectangle the picture fills in an output of w x h pixels.
SDL_Rect targetRect(int w, int h) {
    int rw, rh;
    switch (win.mode) {
    case ScaleMode::Integer43: {
        int k = w / 320 < h / 240 ? w / 320 : h / 240;
        if (k < 1)
            k = 1;
        rw = 320 * k;
        rh = 240 * k;
        break;
    }
    case ScaleMode::Square:
        rw = w;
        rh = w * 200 / 320;
        if (rh > h) {
            rh = h;
            rw = h * 320 / 200;
        }
        break;
    default:
        rw = w;
        rh = w * 3 / 4;
        if (rh > h) {
            rh = h;
            rw = h * 4 / 3;
        }
        break;
    }
    return SDL_Rect{(w - rw) / 2, (h - rh) / 2, rw, rh};
}

// The picture blown up by whole factors on the CPU (each pixel a block), for the one linear step
// that follows: cheaper than a second render pass, above all on the software renderer.
void fillPrescaled() {
    void* texels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(win.prescaled, nullptr, &texels, &pitch) != 0)
        return;
    const int fx = win.prescaleX, fy = win.prescaleY;
    for (int y = 0; y < 200; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(texels) + y * fy * pitch);
        const uint32_t* src = win.pixels + y * 320;
        for (int x = 0; x < 320; ++x) {
            for (int k = 0; k < fx; ++k)
                row[x * fx + k] = src[x];
        }
        for (int k = 1; k < fy; ++k) {
            std::memcpy(static_cast<uint8_t*>(texels) + (y * fy + k) * pitch, row,
                        size_t(320 * fx) * 4);
        }
    }
    SDL_UnlockTexture(win.prescaled);
    win.prescaledFresh = true;
}

void ensurePrescaled(int factorX, int factorY) {
    if (win.prescaled && win.prescaleX == factorX && win.prescaleY == factorY) {
        if (!win.prescaledFresh)
            fillPrescaled();
        return;
    }
    if (win.prescaled)
        SDL_DestroyTexture(win.prescaled);
    win.prescaled = SDL_CreateTexture(win.renderer, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STREAMING, 320 * factorX, 200 * factorY);
    win.prescaleX = factorX;
    win.prescaleY = factorY;
    if (!win.prescaled)
        return;
    SDL_SetTextureScaleMode(win.prescaled, SDL_ScaleModeLinear);
    fillPrescaled();
}

void draw() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(win.renderer, &w, &h);
    SDL_Rect rect = targetRect(w, h);
    SDL_SetRenderDrawColor(win.renderer, 0, 0, 0, 255);
    SDL_RenderClear(win.renderer);
    if (win.mode == ScaleMode::Integer43) {
        SDL_RenderCopy(win.renderer, win.picture, nullptr, &rect);
    } else {
        // The smallest whole multiple at least as large as the target, so the linear step only
        // ever shrinks and pixel edges stay crisp.
        int fx = (rect.w + 319) / 320, fy = (rect.h + 199) / 200;
        ensurePrescaled(fx < 1 ? 1 : fx, fy < 1 ? 1 : fy);
        SDL_RenderCopy(win.renderer, win.prescaled ? win.prescaled : win.picture, nullptr, &rect);
    }
    sdl::drawOverlays(win.renderer, rect);
    SDL_RenderPresent(win.renderer);
}

void toggleFullscreen() {
    uint32_t flags = SDL_GetWindowFlags(win.window);
    SDL_SetWindowFullscreen(
        win.window, (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    sdl::noteWindowSettings(int(win.mode), !(flags & SDL_WINDOW_FULLSCREEN_DESKTOP));
}

// A replay ignores the player's keys, but Esc still ends it.
void replayKey(const SDL_KeyboardEvent& key) {
    if (key.type == SDL_KEYDOWN && key.keysym.scancode == SDL_SCANCODE_ESCAPE)
        pc::hostQuit(pc::QuitWay::ReplayStopped);
}

void handleEvent(const SDL_Event& e) {
    if (sdl::featureEvent(e))
        return;
    switch (e.type) {
    case SDL_QUIT:
        pc::hostQuit(pc::QuitWay::WindowClosed);
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !window::options().replaying) {
            sdl::focusLost();
        } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                   e.window.event == SDL_WINDOWEVENT_EXPOSED) {
            draw();
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        SDL_Scancode s = e.key.keysym.scancode;
        bool down = e.type == SDL_KEYDOWN;
        if (s == SDL_SCANCODE_F10 || s == SDL_SCANCODE_F11) {
            if (down && !e.key.repeat) {
                if (s == SDL_SCANCODE_F10) {
                    win.mode = ScaleMode((int(win.mode) + 1) % int(ScaleMode::Count));
                    sdl::noteWindowSettings(int(win.mode), SDL_GetWindowFlags(win.window) &
                                                               SDL_WINDOW_FULLSCREEN_DESKTOP);
                } else
                    toggleFullscreen();
                draw();
            }
            break;
        }
        if (s == SDL_SCANCODE_RETURN && down && (e.key.keysym.mod & KMOD_ALT)) {
            if (!e.key.repeat)
                toggleFullscreen();
            win.enterSwallowed = true;
            break;
        }
        if (s == SDL_SCANCODE_RETURN && win.enterSwallowed) {
            if (!down)
                win.enterSwallowed = false;
            break;
        }
        if (window::options().replaying) {
            replayKey(e.key);
        } else {
            sdl::keyEvent(e.key);
        }
        break;
    }
    default:
        break;
    }
}

void pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        handleEvent(e);
    sdl::featuresPoll();
    if (signalled)
        pc::hostQuit(pc::QuitWay::Signal);
    win.lastPump = wallMicros();
}

// The pacer's wait: the first event wakes it at once.
void waitForInput(uint64_t timeoutMicros) {
    if (!win.window) {
        // No window (closed after a fatal error): just let the time pass.
        SDL_Delay(uint32_t(timeoutMicros / 1000));
        return;
    }
    SDL_Event e;
    uint32_t ms = uint32_t(timeoutMicros / 1000);
    if (ms > 0 && !signalled && SDL_WaitEventTimeout(&e, int(ms)))
        handleEvent(e);
    pumpEvents();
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
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "shiftfight: SDL could not start: %s\n", SDL_GetError());
        return false;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::signal(SIGHUP, onSignal);
    win.counterHz = SDL_GetPerformanceFrequency();
    win.startCounter = SDL_GetPerformanceCounter();
    win.replayNext = 0;
    pc::pacerStart({wallMicros, waitForInput}, pc::machineMicros());
    win.window = SDL_CreateWindow("shiftfight", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960,
                                  720, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!win.window) {
        std::fprintf(stderr, "shiftfight: no window: %s\n", SDL_GetError());
        SDL_Quit();
        return false;
    }
    SDL_SetWindowMinimumSize(win.window, 320, 240);
    win.renderer = SDL_CreateRenderer(win.window, -1, SDL_RENDERER_ACCELERATED);
    if (!win.renderer)
        win.renderer = SDL_CreateRenderer(win.window, -1, SDL_RENDERER_SOFTWARE);
    if (!win.renderer) {
        std::fprintf(stderr, "shiftfight: no renderer: %s\n", SDL_GetError());
        SDL_DestroyWindow(win.window);
        win.window = nullptr;
        SDL_Quit();
        return false;
    }
    win.picture = SDL_CreateTexture(win.renderer, SDL_PIXELFORMAT_ARGB8888,
                                    SDL_TEXTUREACCESS_STREAMING, 320, 200);
    SDL_SetTextureScaleMode(win.picture, SDL_ScaleModeNearest);
    win.mode = ScaleMode(sdl::featuresOpen(win.window, win.renderer));
    pc::renderPictureArgb(pc::video(), win.pixels);
    SDL_UpdateTexture(win.picture, nullptr, win.pixels, 320 * 4);
    win.prescaledFresh = false;
    draw();
    sdl::audioOpen();
    return true;
}

void close() {
    if (!win.window)
        return;
    sdl::audioClose();
    sdl::featuresClose();
    if (win.prescaled)
        SDL_DestroyTexture(win.prescaled);
    if (win.picture)
        SDL_DestroyTexture(win.picture);
    SDL_DestroyRenderer(win.renderer);
    SDL_DestroyWindow(win.window);
    win.window = nullptr;
    win.renderer = nullptr;
    win.picture = win.prescaled = nullptr;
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
    if (!window::options().replaying)
        return pc::pacedWait(now, t);
    const auto& bytes = window::options().replay;
    uint64_t until = t;
    if (win.replayNext < bytes.size() && bytes[win.replayNext].micros < until)
        until = bytes[win.replayNext].micros > now ? bytes[win.replayNext].micros : now + 1;
    uint64_t reached = pc::pacedWait(now, until);
    feedReplayUpTo(reached);
    return reached;
}

void present(const pc::VideoState& video, uint64_t micros) {
    if (!win.window)
        return;
    pc::renderPictureArgb(video, win.pixels);
    SDL_UpdateTexture(win.picture, nullptr, win.pixels, 320 * 4);
    win.prescaledFresh = false;
    uint64_t start = wallMicros();
    draw();
    if (window::options().onPresent)
        window::options().onPresent(micros, wallMicros() - start);
}

} // namespace backend
