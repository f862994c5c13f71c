// port_keys.h — the port keys: the keys the port keeps for itself, decided here and nowhere
// else. Adding one means a row in the table (port_keys.cpp) and its action (port.cpp).
#pragma once

#include <cstdint>

namespace port {

enum class PortKey : uint8_t {
    None,            // a key for the game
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
