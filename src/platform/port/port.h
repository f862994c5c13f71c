// port.h — the port: everything a player meets around the game, written once for every backend.
//
// A backend hands the port neutral events (a key going down or up at a place on the board with
// the text it typed, a pad's button or axis, the keyboard lost, the page hidden, a request to
// close, a pointer's press) and nothing else; the port decides what they mean: the port keys
// (options, pause, picture mode, fullscreen, screenshot, training display), the options screen,
// the pause, the player's bindings, and the scan code bytes the game is
// sent through pc::hostKeyByte. It asks the backend for the few things only a backend can do
// through the Backend record, and draws what goes over the picture into one overlay
// (overlay.h) that the backend composes over the picture. The Backend record, the settings in use
// and their store are port_state.h's. It knows the game only through scan
// codes, the keyboard vector and the trace hooks' records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/port/key_bytes.h"
#include "platform/port/port_state.h"

namespace port {

// After the backend's window or page exists: reads the settings from store, applies fullscreen
// and the picture mode through the backend.
void open(const Backend& backend, const SettingsStore& store);
void close();

// A session replayed from its journal: the player's keys and pads send nothing (Esc ends it),
// and a lost keyboard sends no overrun byte; the port keys still work.
void setReplaying(bool replaying);

// ---- Events from the backend ----

// A key at a place on the board, named by its USB HID usage (SDL) or its KeyboardEvent.code
// (the page): one of the two, the other 0 or null.
struct KeyEvent {
    uint16_t usage;
    const char* code;
    bool down;
    bool repeat; // the host's auto-repeat of a held key
    uint8_t modifiers;
};
// Returns true when the port took the key for itself (a port key, a pause's key): a page then
// keeps the browser from acting on it too.
bool key(const KeyEvent& event);
// The text the last key typed on the player's layout (UTF-8), after its key event.
void text(const char* utf8);

// A mouse button or a touch pressed (down) or let go at a place of the overlay (overlay.h: 640 x
// 400 over the picture's box; the backend maps its window's place into it). Returns true when
// the port took it (the options screen, the pause).
struct PointerEvent {
    int x, y;
    bool down;
};
bool pointer(const PointerEvent& event);
// The options screen opens (the page's gear button).
void showOptions();

// Pads: each has a small id of the backend's choosing. Buttons and axes come in the one neutral
// vocabulary of pad.h.
void padPlugged(int id, const char* name);
void padUnplugged(int id);

// The keyboard went elsewhere: keys may have been let go unseen.
void focusLost();
// The page was hidden (another tab) or shown again.
void hidden(bool isHidden);

// The host left fullscreen by itself (a browser, on Esc, which it may keep from the page): the
// release of that Esc, if it comes, reaches nobody.
void fullscreenLeft();

// After each pump of host events: pad repeats, messages coming to their end.
void poll();

// Short messages over the bottom of the picture, for millis of wall time.
void showMessage(const char* text, uint32_t millis);

// Listens to the game's saves of the high-score table (traceHooks.scoreSaved): a save that
// failed is told on standard error and, for a few seconds, in a line over the picture.
void tellScoreSaved(bool ok, const char* reason);

} // namespace port
