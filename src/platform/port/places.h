// places.h — the places on the board a player can bind an action to, in the three ways they are
// named: the USB HID usage (SDL's scancodes, and how the settings record keeps them), the
// KeyboardEvent.code (the page, and the settings file's text) and a short label for the port's
// own pictures ("LSHIFT", "J"). The board's keys of key_table.h, and the few keys only the port
// reads (Pause, Print Screen, the system keys).
#pragma once

#include <cstddef>
#include <cstdint>

namespace port {

// The usage of a place named by its KeyboardEvent.code; 0 for none we know.
uint8_t usageOfCode(const char* code);
// The code of a usage, or nullptr.
const char* codeOfUsage(uint8_t usage);
// A place's label in the port's lettering: "LSHIFT", "SPACE", "J", "F1"; "-" for 0.
void placeLabel(uint8_t usage, char* out, size_t size);

} // namespace port
