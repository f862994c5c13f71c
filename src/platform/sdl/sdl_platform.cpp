// sdl_platform.cpp — the window backend: the real clock, host events, and the picture shown at
// 4:3 with sharp scaling (an integer nearest-neighbour prescale, then a linear scale to the
// window). F10 cycles sharp 4:3, integer-only 4:3 and square pixels; F11 and Alt+Enter toggle
// fullscreen. The game's clock paces everything: vsync is never used.
#include <SDL.h>

#include <csignal>
#include <cstdio>

#include "platform/pc/machine.h"
#include "platform/pc/picture.h"
#include "platform/sdl/sdl_backend.h"

namespace {

enum class ScaleMode { Sharp43, Integer43, Square, Count };

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* picture = nullptr;   // 320 x 200, nearest
    SDL_Texture* prescaled = nullptr; // integer multiple of the picture, linear
    int prescaleX = 0, prescaleY = 0;
    ScaleMode mode = ScaleMode::Sharp43;
    uint64_t startCounter = 0;
    uint64_t counterHz = 1;
    uint64_t lastPoll = 0;
    bool enterSwallowed = false; // the Enter of Alt+Enter never reaches the game
    uint32_t pixels[platform::ScreenBytes];
};

Window win;
volatile std::sig_atomic_t signalled = 0;

void onSignal(int) {
    signalled = 1;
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

void ensurePrescaled(int factorX, int factorY) {
    if (win.prescaled && win.prescaleX == factorX && win.prescaleY == factorY)
        return;
    if (win.prescaled)
        SDL_DestroyTexture(win.prescaled);
    win.prescaled = SDL_CreateTexture(win.renderer, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_TARGET, 320 * factorX, 200 * factorY);
    if (win.prescaled)
        SDL_SetTextureScaleMode(win.prescaled, SDL_ScaleModeLinear);
    win.prescaleX = factorX;
    win.prescaleY = factorY;
}

void draw() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(win.renderer, &w, &h);
    SDL_Rect rect = targetRect(w, h);
    SDL_SetRenderTarget(win.renderer, nullptr);
    SDL_SetRenderDrawColor(win.renderer, 0, 0, 0, 255);
    SDL_RenderClear(win.renderer);
    if (win.mode == ScaleMode::Integer43) {
        SDL_RenderCopy(win.renderer, win.picture, nullptr, &rect);
    } else {
        // The smallest whole multiple at least as large as the target, so the linear step only
        // ever shrinks and pixel edges stay crisp.
        int fx = (rect.w + 319) / 320, fy = (rect.h + 199) / 200;
        ensurePrescaled(fx < 1 ? 1 : fx, fy < 1 ? 1 : fy);
        if (win.prescaled && SDL_SetRenderTarget(win.renderer, win.prescaled) == 0) {
            SDL_RenderCopy(win.renderer, win.picture, nullptr, nullptr);
            SDL_SetRenderTarget(win.renderer, nullptr);
            SDL_RenderCopy(win.renderer, win.prescaled, nullptr, &rect);
        } else {
            SDL_SetRenderTarget(win.renderer, nullptr);
            SDL_RenderCopy(win.renderer, win.picture, nullptr, &rect);
        }
    }
    SDL_RenderPresent(win.renderer);
}

void toggleFullscreen() {
    uint32_t flags = SDL_GetWindowFlags(win.window);
    SDL_SetWindowFullscreen(
        win.window, (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void handleEvent(const SDL_Event& e) {
    uint64_t now = backend::clockMicros();
    switch (e.type) {
    case SDL_QUIT:
        pc::requestQuit();
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            sdl::focusLost(now);
        else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                 e.window.event == SDL_WINDOWEVENT_EXPOSED)
            draw();
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        SDL_Scancode s = e.key.keysym.scancode;
        bool down = e.type == SDL_KEYDOWN;
        if (s == SDL_SCANCODE_F10 || s == SDL_SCANCODE_F11) {
            if (down && !e.key.repeat) {
                if (s == SDL_SCANCODE_F10)
                    win.mode = ScaleMode((int(win.mode) + 1) % int(ScaleMode::Count));
                else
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
        sdl::keyEvent(e.key, now);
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
    if (signalled)
        pc::requestQuit();
}

} // namespace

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
    std::signal(SIGHUP, onSignal); // a closed terminal ends the game in order too
    win.counterHz = SDL_GetPerformanceFrequency();
    win.startCounter = SDL_GetPerformanceCounter();
    win.window = SDL_CreateWindow("shiftfight", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960,
                                  720, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!win.window) {
        std::fprintf(stderr, "shiftfight: no window: %s\n", SDL_GetError());
        SDL_Quit();
        return false;
    }
    SDL_SetWindowMinimumSize(win.window, 320, 240);
    win.renderer =
        SDL_CreateRenderer(win.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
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
    pc::renderPictureArgb(pc::video(), win.pixels);
    SDL_UpdateTexture(win.picture, nullptr, win.pixels, 320 * 4);
    draw();
    sdl::audioOpen();
    return true;
}

void close() {
    if (!win.window)
        return;
    sdl::audioClose();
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

uint64_t clockMicros() {
    uint64_t ticks = SDL_GetPerformanceCounter() - win.startCounter;
    return ticks / win.counterHz * 1000000 + ticks % win.counterHz * 1000000 / win.counterHz;
}

void poll() {
    if (!win.window)
        return;
    // Pumping costs tens of microseconds; the effects step every 20, so pump every millisecond.
    uint64_t now = clockMicros();
    if (now - win.lastPoll < 1000)
        return;
    win.lastPoll = now;
    pumpEvents();
}

void sleepUntil(uint64_t t, bool) {
    if (!win.window) {
        // No window (closed after a fatal error): just let the time pass.
        uint64_t now = clockMicros();
        if (t > now + 1000)
            SDL_Delay(uint32_t((t - now) / 1000));
        return;
    }
    for (;;) {
        pumpEvents();
        win.lastPoll = clockMicros();
        if (pc::quitRequested())
            return;
        uint64_t now = clockMicros();
        if (now >= t)
            return;
        uint64_t left = t - now;
        if (left > 2000)
            SDL_Delay(uint32_t(left / 1000 - 1));
        else if (left > 200)
            SDL_Delay(0);
        else
            return; // the last stretch is spun by the caller's loop
    }
}

void present(const pc::VideoState& video, uint64_t) {
    if (!win.window)
        return;
    pc::renderPictureArgb(video, win.pixels);
    SDL_UpdateTexture(win.picture, nullptr, win.pixels, 320 * 4);
    draw();
}

} // namespace backend
