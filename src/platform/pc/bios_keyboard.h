// bios_keyboard.h — the platform's own keyboard handler's table, read backwards: which key of a
// PC keyboard (with or without Shift) types a character.
#pragma once

#include <cstdint>

namespace pc {

// The scan code whose key types c (printable ASCII), and whether Shift is needed for it.
// Returns false for a character no key types.
bool biosKeyFor(char c, uint8_t& scan, bool& shift);

} // namespace pc
