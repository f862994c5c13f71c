// port_state.h — what the port's pieces share: the services the backend offers (the Backend
// record, given when the port opens) and the settings in use, kept through their store. It
// knows none of the pieces, so each can reach it without reaching the others.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/port/settings_model.h"
#include "platform/port/settings_store.h"

namespace port {

// What the port asks of the backend. Every field may be null: that service is not offered.
struct Backend {
    // Fullscreen on or off; the port keeps the setting.
    void (*setFullscreen)(bool on);
    bool (*fullscreen)(); // whether it is on now
    // The picture is to be shown in this mode from now on.
    void (*setPictureMode)(PictureMode mode);
    // The VGA monitor look over the picture, on or off from now on.
    void (*setVgaLook)(bool on);
    // The overlay changed (overlay.h): compose the picture and it again.
    void (*redraw)();
    // The sound stops (a pause) or goes on.
    void (*audioPause)(bool paused);
    // A short notice for the player that needs no place over the picture (the window's title).
    void (*notice)(const char* text);
    // Keeps a screenshot (two PNG files' bytes): the window saves files, the page offers a
    // download. Fills what with a few words for the player ("saved NAME", "no screenshot: WHY").
    bool (*keepScreenshot)(const std::vector<uint8_t>& small, const std::vector<uint8_t>& big,
                           char* what, size_t whatSize);
    // The PNG encoder of palette-indexed pictures (capture::encodeIndexedPng where libpng is).
    bool (*encodePng)(std::vector<uint8_t>& out, int width, int height, const uint8_t* pixels,
                      const uint8_t* palette8);
    // A monotonic wall clock in milliseconds: pad repeats and messages' time.
    uint64_t (*wallMillis)();
    // Esc, while fullscreen, only leaves fullscreen (a browser's rule): the game never sees it.
    bool escLeavesFullscreen;
};

const Backend& backend();
// The backend's wall clock in milliseconds, 0 when it has none.
uint64_t wallMillis();

// The settings in use; changeSettings keeps a change in the store.
const Settings& settings();
void changeSettings(const Settings& settings);

// Whether the game's own keyboard handler is in (a fight): keys then go by place, pads by their
// fight table, and the training display has a fight to show.
bool gameReadsKeys();

// The port opens with these (the settings are read from the store) and forgets them on closing.
void useBackend(const Backend& backend, const SettingsStore& store);
void forgetBackend();

} // namespace port
