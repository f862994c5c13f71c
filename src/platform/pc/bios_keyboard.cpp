// bios_keyboard.cpp — the platform's own keyboard handler, as the BIOS has it: key bytes from the
// controller become entries of the buffered console input ("key waiting", "read key").
//
// An entry is a character code, or 0 for a key without one, followed on the next read by its scan
// code (Up 72, Down 80, Alt+S 31). Shift and Alt are tracked from their make and break codes;
// the overrun code FFh (sent when the window loses the keyboard, so releases may have been lost)
// forgets them, or an Alt let go in another window would turn every later letter into Alt+letter.
// Caps Lock turns the letters to their other case.
#include <cstring>

#include "platform/pc/bios_keyboard.h"
#include "platform/pc/machine.h"
#include "platform/platform.h"

namespace {

constexpr int BufferSize = 16; // the BIOS buffer holds 15 keys; one slot stays free

struct Bios {
    uint16_t buffer[BufferSize]; // high byte scan code, low byte character
    int head, tail;
    bool leftShift, rightShift, alt, ctrl, capsLock, prefixE0;
    bool secondHalfPending;
    uint8_t secondHalf;
};

Bios bios;

// Scan code set 1, make codes 00h..39h: the character without and with Shift.
const char lowerChars[0x3A] = {0,   27,  '1', '2', '3',  '4', '5', '6',  '7', '8', '9', '0',
                               '-', '=', 8,   9,   'q',  'w', 'e', 'r',  't', 'y', 'u', 'i',
                               'o', 'p', '[', ']', 13,   0,   'a', 's',  'd', 'f', 'g', 'h',
                               'j', 'k', 'l', ';', '\'', '`', 0,   '\\', 'z', 'x', 'c', 'v',
                               'b', 'n', 'm', ',', '.',  '/', 0,   '*',  0,   ' '};
const char upperChars[0x3A] = {0,   27,  '!', '@', '#', '$', '%', '^', '&', '*', '(', ')',
                               '_', '+', 8,   9,   'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I',
                               'O', 'P', '{', '}', 13,  0,   'A', 'S', 'D', 'F', 'G', 'H',
                               'J', 'K', 'L', ':', '"', '~', 0,   '|', 'Z', 'X', 'C', 'V',
                               'B', 'N', 'M', '<', '>', '?', 0,   '*', 0,   ' '};

void put(uint8_t scan, uint8_t ch) {
    int next = (bios.tail + 1) % BufferSize;
    if (next == bios.head)
        return; // buffer full: the BIOS beeps and drops the key
    bios.buffer[bios.tail] = uint16_t(scan << 8 | ch);
    bios.tail = next;
}

bool isLetterScan(uint8_t s) {
    return (s >= 0x10 && s <= 0x19) || (s >= 0x1E && s <= 0x26) || (s >= 0x2C && s <= 0x32);
}

} // namespace

namespace pc {

bool biosKeyFor(char c, uint8_t& scan, bool& shift) {
    if (c < 0x20 || c > 0x7E)
        return false;
    for (int code = 0x02; code < 0x3A; ++code) {
        if (lowerChars[code] == c || upperChars[code] == c) {
            scan = uint8_t(code);
            shift = lowerChars[code] != c;
            return true;
        }
    }
    return false;
}

void biosKeyboardReset() {
    std::memset(&bios, 0, sizeof bios);
}

void biosKeyboardHandler() {
    uint8_t byte = platform::inPort(0x60);
    if (byte == 0xE0) {
        bios.prefixE0 = true;
        return;
    }
    bool grey = bios.prefixE0;
    bios.prefixE0 = false;
    if (byte == 0xFF) {
        bios.leftShift = bios.rightShift = bios.alt = bios.ctrl = false;
        return;
    }
    bool release = byte & 0x80;
    uint8_t code = byte & 0x7F;
    switch (code) {
    case 0x2A:
        if (!grey)
            bios.leftShift = !release;
        return;
    case 0x36:
        if (!grey)
            bios.rightShift = !release;
        return;
    case 0x38:
        bios.alt = !release;
        return;
    case 0x1D:
        bios.ctrl = !release;
        return;
    default:
        break;
    }
    if (release)
        return;
    if (code == 0x3A && !grey) {
        bios.capsLock = !bios.capsLock;
        return;
    }
    bool shift = bios.leftShift || bios.rightShift;
    if (bios.alt) {
        // Alt with a letter or digit: no character, the scan code alone (Alt+S is 0, then 31).
        if (isLetterScan(code) || (code >= 0x02 && code <= 0x0D))
            put(code, 0);
        return;
    }
    if (grey || code >= 0x3A) {
        // Cursor and function keys have no character: 0, then the scan code.
        if (code == 0x1C) {
            put(code, 13); // keypad Enter
        } else if (code != 0x35 || !grey) {
            put(code, 0);
        } else {
            put(code, '/');
        }
        return;
    }
    if (isLetterScan(code) && bios.capsLock)
        shift = !shift;
    char ch = shift ? upperChars[code] : lowerChars[code];
    if (bios.ctrl && isLetterScan(code))
        ch = char(lowerChars[code] - 'a' + 1);
    if (ch != 0)
        put(code, uint8_t(ch));
}

} // namespace pc

namespace platform {

bool keyWaiting() {
    service();
    bool waiting = bios.secondHalfPending || bios.head != bios.tail;
    pc::noteKeyBufferLook(waiting);
    return waiting;
}

uint8_t readKey() {
    if (bios.secondHalfPending) {
        bios.secondHalfPending = false;
        return bios.secondHalf;
    }
    while (!keyWaiting())
        waitForInterrupt(); // a wait for typed input: the buffer was just found empty
    if (bios.secondHalfPending) {
        bios.secondHalfPending = false;
        return bios.secondHalf;
    }
    uint16_t entry = bios.buffer[bios.head];
    bios.head = (bios.head + 1) % BufferSize;
    uint8_t ch = entry & 0xFF;
    if (ch == 0) {
        bios.secondHalfPending = true;
        bios.secondHalf = uint8_t(entry >> 8);
    }
    return ch;
}

} // namespace platform
