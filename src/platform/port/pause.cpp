// pause.cpp — the pause.
//
// Pausing holds the machine's clock (pc::pacerHold): the game's waits then take no time, so no
// tick, refresh or sound step falls due until it goes on, and the backend's sound stops, so the
// speaker's last tone does not hang on. Nothing of a key pressed during the pause reaches the
// game: the key (or pad button) that ends the pause is swallowed, make and break (port.cpp).
// Keys let go during the pause are delivered as breaks when it ends, with the overrun byte of a
// focus loss, so the game never believes a key is still held that the player let go. The
// overlay shows the word PAUSED over a dimmed picture; the game's screen is not touched.
#include "platform/port/pause.h"

#include "platform/pc/machine.h"
#include "platform/pc/pacer.h"
#include "platform/port/overlay.h"
#include "platform/port/port_state.h"

namespace {

constexpr int HeldBytes = 64;

struct Pause {
    bool on;
    uint8_t held[HeldBytes]; // bytes to deliver on resuming
    int heldCount;
};

Pause state;

} // namespace

namespace port {

bool paused() {
    return state.on;
}

void pauseGame() {
    if (state.on)
        return;
    state.on = true;
    state.heldCount = 0;
    pc::pacerHold(true);
    if (backend().audioPause)
        backend().audioPause(true);
    overlayShowPause(true);
}

void resumeGame() {
    if (!state.on)
        return;
    state.on = false;
    for (int i = 0; i < state.heldCount; ++i)
        pc::hostKeyByte(state.held[i]);
    state.heldCount = 0;
    if (backend().audioPause)
        backend().audioPause(false);
    pc::pacerHold(false);
    overlayShowPause(false);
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

} // namespace port
