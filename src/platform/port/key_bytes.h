// key_bytes.h — keys and typed text to scan code set 1 bytes: make codes, break codes
// (make | 80h), an E0h prefix for the grey keys, a repeated make code for every auto-repeat.
// Every byte the port sends the game goes through sendByte, where a pause holds it (pause.h).
#pragma once

#include <cstdint>

#include "platform/port/key_table.h"

namespace port {

// The host's modifier keys held with a key.
enum Modifier : uint8_t { ModShift = 1, ModCtrl = 2, ModAlt = 4, ModGui = 8 };

// A key of the board went down or up. modifiers: the Modifier bits of port.h.
void boardKey(const BoardKey& key, bool down, uint8_t modifiers);
// The text the last key typed on the player's layout.
void typedText(const char* utf8);
// One key's make (or break) code, with the E0h prefix of a grey key: keyboards and pads alike.
void sendScanCode(uint8_t code, bool grey, bool release);
// Keys may have been lost (FFh, the overrun code).
void sendOverrun();
// Forgets what was held (the port closes).
void keyBytesReset();

} // namespace port
