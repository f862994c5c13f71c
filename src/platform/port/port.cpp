// port.cpp — the port's events: what each key, pad, focus and visibility change means.
//
// A key first meets the options screen, which takes every key while it is open, then the pause:
// while paused, a key going down ends the pause and reaches nobody, nor does its release; the
// port keys that do not touch the game (the options, F8 to F12, Print Screen, Esc leaving
// fullscreen) work without ending it. Then the port keys act (each bound by the player to one
// or two keys, bindings.h), a fight's actions go by the player's keys (action_keys.h), and every
// other key goes to the game as scan code bytes (key_bytes.h). Alt+Enter switches fullscreen and
// its Enter never reaches the game; the game reads Alt as its sound-effects key the moment it
// goes down, before anyone can know that Enter follows, so in a fight Alt+Enter switches the
// effects too (F11 is the fullscreen key in fights).
#include "platform/port/port.h"

#include <cstdio>
#include <cstring>

#include "platform/pc/machine.h"
#include "platform/port/action_keys.h"
#include "platform/port/bindings.h"
#include "platform/port/key_bytes.h"
#include "platform/port/key_table.h"
#include "platform/port/options_screen.h"
#include "platform/port/overlay.h"
#include "platform/port/pad.h"
#include "platform/port/pause.h"
#include "platform/port/places.h"
#include "platform/port/port_actions.h"
#include "platform/port/port_apply.h"
#include "platform/port/port_keys.h"
#include "platform/port/training.h"

namespace {

constexpr uint32_t MessageMillis = 6000; // long enough to read a sentence twice
constexpr uint16_t EscUsage = 0x29;

struct Place {
    uint16_t usage;
    char code[24];
};

struct Port {
    bool replaying;
    bool enterSwallowed; // the Enter of Alt+Enter never reaches the game
    bool escSwallowed;   // nor the Esc that left fullscreen
    bool resumeKeyDown;  // the key that ended a pause: its release is swallowed too
    Place resumeKey;
    bool pausedByHiding;
};

Port state;

Place placeOf(const port::KeyEvent& e) {
    Place p{e.usage, ""};
    if (!e.usage && e.code)
        std::snprintf(p.code, sizeof p.code, "%s", e.code);
    return p;
}

bool samePlace(const Place& p, const port::KeyEvent& e) {
    if (e.usage || p.usage)
        return e.usage == p.usage;
    return e.code && std::strcmp(p.code, e.code) == 0;
}

bool isEsc(const port::KeyEvent& e) {
    return e.usage ? e.usage == EscUsage : e.code && std::strcmp(e.code, "Escape") == 0;
}

bool isEnter(const port::KeyEvent& e) {
    return port::portKeyOf(e.usage, e.code, true, false) == port::PortKey::Fullscreen &&
           port::portKeyOf(e.usage, e.code, false, false) == port::PortKey::None;
}

// A place as a byte-sized HID usage (the bindings' naming), in either naming; 0 for none.
uint8_t usageOf(const port::KeyEvent& e) {
    if (e.usage)
        return e.usage < 256 ? uint8_t(e.usage) : 0;
    return port::usageOfCode(e.code);
}

bool isPortAction(port::Action a) {
    return int(a) >= port::GameActionCount && a < port::Action::Count;
}

} // namespace

namespace port {

void open(const Backend& backend, const SettingsStore& store) {
    state = Port{};
    useBackend(backend, store);
    keyBytesReset();
    padsReset();
    if (settings().fullscreen && backend.setFullscreen)
        backend.setFullscreen(true);
    if (backend.setPictureMode)
        backend.setPictureMode(settings().picture);
    if (backend.setVgaLook)
        backend.setVgaLook(settings().vgaLook);
    applyOpened();
}

void close() {
    closeOptions();
    resumeGame();
    actionKeysReset();
    clearOverlay();
    trainingForget();
    padsReset();
    padsReplaying(false);
    forgetBackend();
    state = Port{};
}

void setReplaying(bool replaying) {
    state.replaying = replaying;
    padsReplaying(replaying);
}

bool key(const KeyEvent& e) {
    uint8_t usage = usageOf(e);
    if (optionsOpen()) {
        // The options take every key; the release of the one that closes them reaches nobody.
        if (e.down) {
            optionsKey(usage, true, e.repeat);
            if (!optionsOpen()) {
                state.resumeKey = placeOf(e);
                state.resumeKeyDown = true;
            }
        }
        return true;
    }
    bool leave = port::backend().escLeavesFullscreen && fullscreenNow() && isEsc(e);
    Action bound = actionOfKey(settings(), usage);
    bool portAction = isPortAction(bound);
    // The port's keys but Pause work without ending a pause (the options open over it).
    bool passesPause = leave || (portAction && bound != Action::Pause);
    if (e.down && !passesPause && paused()) {
        if (!e.repeat) {
            state.resumeKey = placeOf(e);
            state.resumeKeyDown = true;
            resumeGame();
        }
        return true;
    }
    if (!e.down && state.resumeKeyDown && samePlace(state.resumeKey, e)) {
        state.resumeKeyDown = false;
        return true;
    }
    if (leave) {
        if (e.down && !e.repeat) {
            state.escSwallowed = true;
            setFullscreen(false);
        }
        return true;
    }
    if (portAction) {
        if (e.down && !e.repeat)
            doPortAction(bound);
        return true;
    }
    bool enter = isEnter(e);
    if (enter && e.down && (e.modifiers & ModAlt)) {
        if (!e.repeat)
            setFullscreen(!fullscreenNow());
        state.enterSwallowed = true;
        return true;
    }
    if (enter && state.enterSwallowed) {
        if (!e.down)
            state.enterSwallowed = false;
        return true;
    }
    if (isEsc(e) && state.escSwallowed) {
        state.escSwallowed = false;
        if (!e.down)
            return true; // the release of the Esc that left fullscreen
    }
    if (state.replaying) {
        // A replay ignores the player's keys, but Esc still ends it.
        if (e.down && isEsc(e))
            pc::hostQuit(pc::QuitWay::ReplayStopped);
        return true;
    }
    if (actionKey(usage, e.down, e.repeat))
        return true; // a fight's action by the player's own key
    const BoardKey* k = e.usage ? keyByUsage(e.usage) : e.code ? keyByCode(e.code) : nullptr;
    if (!k)
        return false;
    boardKey(*k, e.down, e.modifiers);
    return true;
}

bool pointer(const PointerEvent& e) {
    if (optionsOpen()) {
        optionsPointer(e.x, e.y, e.down);
        return true;
    }
    if (!paused() || !e.down)
        return false;
    int x = 0, y = 0, w = 0, h = 0;
    pauseOptionsButton(x, y, w, h);
    if (e.x >= x && e.x < x + w && e.y >= y && e.y < y + h) {
        openOptions();
    } else {
        resumeGame(); // a press anywhere else goes on, as any key does
    }
    return true;
}

void showOptions() {
    openOptions();
}

void text(const char* utf8) {
    if (paused() || state.replaying || !utf8)
        return;
    typedText(utf8);
}

void padPlugged(int id, const char* name) {
    padsPlugged(id);
    char notice[96];
    std::snprintf(notice, sizeof notice, "pad: %s", name && name[0] ? name : "a pad");
    if (port::backend().notice)
        port::backend().notice(notice);
}

void padUnplugged(int id) {
    padsUnplugged(id);
}

void focusLost() {
    if (port::settings().pauseOnFocusLoss)
        pauseGame(); // and the overrun byte waits for the end of the pause
    if (!state.replaying)
        sendOverrun();
}

void hidden(bool isHidden) {
    if (isHidden) {
        // A hidden page gets a turn about once a second: the game would go on in jerks and its
        // last tone would hang on. It pauses, whatever the setting.
        state.pausedByHiding = !paused();
        pauseGame();
    } else if (state.pausedByHiding && !port::settings().pauseOnFocusLoss && !optionsOpen()) {
        state.pausedByHiding = false;
        resumeGame();
    }
}

void fullscreenLeft() {
    state.escSwallowed = true;
    if (settings().fullscreen) {
        Settings s = settings();
        s.fullscreen = false;
        changeSettings(s);
    }
}

void poll() {
    padsRepeat();
    actionKeysPoll();
    if (messageEnded() && port::backend().redraw)
        port::backend().redraw();
}

void showMessage(const char* text, uint32_t millis) {
    setMessage(text, wallMillis() + millis);
}

void tellScoreSaved(bool ok, const char* reason) {
    if (ok)
        return;
    std::fprintf(stderr, "shiftfight: the high score was not saved: %s\n", reason);
    char text[160];
    std::snprintf(text, sizeof text, "not saved: %s", reason);
    showMessage(text, MessageMillis);
}

} // namespace port
