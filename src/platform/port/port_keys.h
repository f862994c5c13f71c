// port_keys.h — the port keys as the game comes: the keys the port keeps for itself before the
// player binds them elsewhere (bindings.h). Adding one means an Action with its default keys
// (settings_model.h), its names (settings_model.cpp, bindings.cpp) and what it does
// (port_actions.cpp).
#pragma once

#include <cstdint>

namespace port {

enum class PortKey : uint8_t {
    None,            // a key for the game
    Options,         // F1: the options screen
    Pause,           // Pause
    Training,        // F9: the training display
    PictureMode,     // F10: sharp 4:3, integer 4:3, square pixels
    Fullscreen,      // F11, and Alt+Enter (its Enter never reaches the game)
    Screenshot,      // F12, Print Screen
    LeaveFullscreen, // Esc while fullscreen, where the host has Esc leave it (a browser)
    VgaLook,         // F8: the VGA monitor look on or off
};

// What a key at a place (HID usage, or KeyboardEvent.code when usage is 0) means to the port.
// alt: an Alt key is held; escLeaves: Esc now leaves fullscreen.
PortKey portKeyOf(uint16_t usage, const char* code, bool alt, bool escLeaves);

// The port keys' names, for the manual's key table and the tests.
const char* portKeyName(PortKey key);

} // namespace port
