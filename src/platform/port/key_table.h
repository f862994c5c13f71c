// key_table.h — the one table of the keys the game can be sent: each key's place on the board,
// and the PC key at that place (its scan code set 1 make code, and whether it is a grey key sent
// after an E0h prefix).
//
// A place is named twice, once for each kind of host: by its USB HID usage (the numbers SDL's
// scancodes are) and by the browser's KeyboardEvent.code. Both name where a key sits, never what
// the player's layout prints on it, which is what the fight keys need.
#pragma once

#include <cstdint>

namespace port {

struct BoardKey {
    uint16_t usage;   // USB HID usage on the keyboard page
    const char* code; // KeyboardEvent.code
    uint8_t scan;     // scan code set 1 make code
    bool grey;        // sent after E0h
};

// The key at a place, or nullptr when the PC keyboard has none there (or it is not the game's).
const BoardKey* keyByUsage(uint16_t usage);
const BoardKey* keyByCode(const char* code);

// The whole table, for the tests.
const BoardKey* boardKeys(int& count);

} // namespace port
