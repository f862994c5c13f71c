// key_table.cpp — the board's keys, row by row as a PC keyboard has them.
#include "platform/port/key_table.h"

#include <cstring>

namespace {

// Each row is a usage, a code name, a scan code and the grey flag. The scan code alone doesn't
// name a key: Enter and NumpadEnter are both 0x1C and differ only in grey. Usages are decimal here
// but hexadecimal in bindings.cpp, so 225 is its 0xE1. A usage must appear once, or the later row
// would hide the earlier in ByUsage.
constexpr port::BoardKey Keys[] = {
    {41, "Escape", 0x01, false},
    {30, "Digit1", 0x02, false},
    {31, "Digit2", 0x03, false},
    {32, "Digit3", 0x04, false},
    {33, "Digit4", 0x05, false},
    {34, "Digit5", 0x06, false},
    {35, "Digit6", 0x07, false},
    {36, "Digit7", 0x08, false},
    {37, "Digit8", 0x09, false},
    {38, "Digit9", 0x0A, false},
    {39, "Digit0", 0x0B, false},
    {45, "Minus", 0x0C, false},
    {46, "Equal", 0x0D, false},
    {42, "Backspace", 0x0E, false},
    {43, "Tab", 0x0F, false},
    {20, "KeyQ", 0x10, false},
    {26, "KeyW", 0x11, false},
    {8, "KeyE", 0x12, false},
    {21, "KeyR", 0x13, false},
    {23, "KeyT", 0x14, false},
    {28, "KeyY", 0x15, false},
    {24, "KeyU", 0x16, false},
    {12, "KeyI", 0x17, false},
    {18, "KeyO", 0x18, false},
    {19, "KeyP", 0x19, false},
    {47, "BracketLeft", 0x1A, false},
    {48, "BracketRight", 0x1B, false},
    {40, "Enter", 0x1C, false},
    {224, "ControlLeft", 0x1D, false},
    {4, "KeyA", 0x1E, false},
    {22, "KeyS", 0x1F, false},
    {7, "KeyD", 0x20, false},
    {9, "KeyF", 0x21, false},
    {10, "KeyG", 0x22, false},
    {11, "KeyH", 0x23, false},
    {13, "KeyJ", 0x24, false},
    {14, "KeyK", 0x25, false},
    {15, "KeyL", 0x26, false},
    {51, "Semicolon", 0x27, false},
    {52, "Quote", 0x28, false},
    {53, "Backquote", 0x29, false},
    {225, "ShiftLeft", 0x2A, false},
    {49, "Backslash", 0x2B, false},
    {29, "KeyZ", 0x2C, false},
    {27, "KeyX", 0x2D, false},
    {6, "KeyC", 0x2E, false},
    {25, "KeyV", 0x2F, false},
    {5, "KeyB", 0x30, false},
    {17, "KeyN", 0x31, false},
    {16, "KeyM", 0x32, false},
    {54, "Comma", 0x33, false},
    {55, "Period", 0x34, false},
    {56, "Slash", 0x35, false},
    {229, "ShiftRight", 0x36, false},
    {85, "NumpadMultiply", 0x37, false},
    {226, "AltLeft", 0x38, false},
    {44, "Space", 0x39, false},
    {57, "CapsLock", 0x3A, false},
    {58, "F1", 0x3B, false},
    {59, "F2", 0x3C, false},
    {60, "F3", 0x3D, false},
    {61, "F4", 0x3E, false},
    {62, "F5", 0x3F, false},
    {63, "F6", 0x40, false},
    {64, "F7", 0x41, false},
    {65, "F8", 0x42, false},
    {66, "F9", 0x43, false},
    {67, "F10", 0x44, false},
    {83, "NumLock", 0x45, false},
    {71, "ScrollLock", 0x46, false},
    {95, "Numpad7", 0x47, false},
    {96, "Numpad8", 0x48, false},
    {97, "Numpad9", 0x49, false},
    {86, "NumpadSubtract", 0x4A, false},
    {92, "Numpad4", 0x4B, false},
    {93, "Numpad5", 0x4C, false},
    {94, "Numpad6", 0x4D, false},
    {87, "NumpadAdd", 0x4E, false},
    {89, "Numpad1", 0x4F, false},
    {90, "Numpad2", 0x50, false},
    {91, "Numpad3", 0x51, false},
    {98, "Numpad0", 0x52, false},
    {99, "NumpadDecimal", 0x53, false},
    {100, "IntlBackslash", 0x56, false}, // the extra key of European boards
    {68, "F11", 0x57, false},
    {69, "F12", 0x58, false},
    {88, "NumpadEnter", 0x1C, true},
    {228, "ControlRight", 0x1D, true},
    {84, "NumpadDivide", 0x35, true},
    {230, "AltRight", 0x38, true},
    {74, "Home", 0x47, true},
    {82, "ArrowUp", 0x48, true},
    {75, "PageUp", 0x49, true},
    {80, "ArrowLeft", 0x4B, true},
    {79, "ArrowRight", 0x4D, true},
    {77, "End", 0x4F, true},
    {81, "ArrowDown", 0x50, true},
    {78, "PageDown", 0x51, true},
    {73, "Insert", 0x52, true},
    {76, "Delete", 0x53, true},
};

constexpr int KeyCount = int(sizeof Keys / sizeof Keys[0]);
// The index also needs its negative values free, as -1 means no key. key_bytes.cpp keeps its held
// keys by the same row numbers, in an array of 128.
static_assert(KeyCount < 128, "an index of the table fits in an int8_t");

// The usages run from 4 to 230: one byte-sized index each, filled at the first look.
struct ByUsage {
    // The row in Keys for each usage, or -1 where the board has no such key.
    int8_t index[256];
    ByUsage() {
        // Setting every byte to -1 works because the entries are one byte each. Left at zero, an
        // unknown usage would be taken for row 0, Escape.
        std::memset(index, -1, sizeof index);
        // Escape is row 0 with usage 41, so index[41] becomes 0; usages not listed keep their -1.
        for (int i = 0; i < KeyCount; ++i)
            index[Keys[i].usage] = int8_t(i);
    }
};

} // namespace

namespace port {

// The index is built once, at the first call. The parameter is wider than a byte, so a usage of
// 256 or more is turned away instead of being cut down to another key's.
const BoardKey* keyByUsage(uint16_t usage) {
    static const ByUsage table;
    // The range test must come first, as it guards the array read after it.
    if (usage >= 256 || table.index[usage] < 0)
        return nullptr;
    return &Keys[table.index[usage]];
}

// A plain search for the exact name, case included: "KeyA" finds usage 4, "keya" nothing. The
// pointer returned is into the static table, so it stays valid and isn't the caller's to free.
const BoardKey* keyByCode(const char* code) {
    if (!code)
        return nullptr;
    for (const BoardKey& k : Keys) {
        if (std::strcmp(k.code, code) == 0)
            return &k;
    }
    return nullptr;
}

// Hands out the table itself, not a copy: indexOf in key_bytes.cpp subtracts this pointer from a
// key's address to get its row, which holds only for keys that live in this array.
const BoardKey* boardKeys(int& count) {
    count = KeyCount;
    return Keys;
}

} // namespace port
