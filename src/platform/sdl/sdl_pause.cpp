// sdl_pause.cpp — the pause.
//
// Pausing holds the machine's clock (pc::pacerHold): the game's waits then take no time, so no
// tick, refresh or sound step falls due until it goes on, and the audio device is paused, so the
// speaker's last tone does not hang on. Nothing of a key pressed during the pause reaches the
// game: the key (or pad button) that ends the pause is swallowed, make and break. Keys let go
// during the pause are delivered as breaks when it ends, with the overrun byte of a focus loss,
// so the game never believes a key is still held that the player let go. The window draws the
// word PAUSED over a dimmed picture (sdl_overlay.cpp); the game's screen is not touched.
#include "platform/sdl/sdl_pause.h"

#include "platform/pc/machine.h"
#include "platform/pc/pacer.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_hooks.h"

namespace {

constexpr int HeldBytes = 64;

struct Pause {
    bool on;
    uint8_t held[HeldBytes]; // bytes to deliver on resuming
    int heldCount;
    SDL_Scancode resumeKey; // its break is swallowed too
    bool resumeKeyDown;
};

Pause state;

bool isWindowKey(SDL_Scancode s) {
    return s == SDL_SCANCODE_F9 || s == SDL_SCANCODE_F10 || s == SDL_SCANCODE_F11 ||
           s == SDL_SCANCODE_F12 || s == SDL_SCANCODE_PRINTSCREEN;
}

} // namespace

namespace sdl {

bool paused() {
    return state.on;
}

void pauseGame() {
    if (state.on)
        return;
    state.on = true;
    state.heldCount = 0;
    pc::pacerHold(true);
    audioPause(true);
    redrawWindow();
}

void resumeGame() {
    if (!state.on)
        return;
    state.on = false;
    for (int i = 0; i < state.heldCount; ++i)
        pc::hostKeyByte(state.held[i]);
    state.heldCount = 0;
    audioPause(false);
    pc::pacerHold(false);
    redrawWindow();
}

bool pausedEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
        if (isWindowKey(e.key.keysym.scancode))
            return false;
        if (!state.on)
            return false;
        if (!e.key.repeat) {
            state.resumeKey = e.key.keysym.scancode;
            state.resumeKeyDown = true;
            resumeGame();
        }
        return true;
    case SDL_KEYUP:
        if (state.resumeKeyDown && e.key.keysym.scancode == state.resumeKey) {
            state.resumeKeyDown = false;
            return true;
        }
        return false;
    case SDL_TEXTINPUT:
        return state.on;
    default:
        return false;
    }
}

bool pauseHoldsByte(uint8_t byte, bool afterPrefix) {
    if (!state.on)
        return false;
    bool make = byte != 0xE0 && byte != 0xFF && !(byte & 0x80);
    if (make) {
        // A dropped make takes its prefix with it.
        if (afterPrefix && state.heldCount > 0 && state.held[state.heldCount - 1] == 0xE0)
            --state.heldCount;
        return true;
    }
    if (state.heldCount < HeldBytes)
        state.held[state.heldCount++] = byte;
    return true;
}

} // namespace sdl
