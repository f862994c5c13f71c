// sdl_keys.cpp — host key events to scan code set 1 bytes: make codes, break codes (make | 80h),
// an E0h prefix for the grey keys, and a repeated make code for every auto-repeat. Keys are
// taken by their place on the board (scan codes), as a PC keyboard reports them, whatever the
// host's layout; F9 to F12 never get here (the window keeps them).
//
// Typing follows the player's layout. While the platform's own keyboard handler reads the keys
// (everywhere but a fight: the menus, the name entry, the play-again question), a key that types
// a character sends nothing by its place; the character the host's text input makes of it
// becomes the make and break of the key that types it on a PC keyboard, with Shift pressed or
// let go around it as needed. So an AZERTY player's A types "a", and the journal, which records
// key bytes, replays it as it was typed. Caps Lock is left to the host there (its case is in the
// text already); Alt and Ctrl combinations (Alt+S) and every key in a fight go by place.
#include <cstring>

#include "platform/pc/bios_keyboard.h"
#include "platform/pc/machine.h"
#include "platform/port/key_table.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_pause.h"
#include "platform/sdl/window.h"

namespace {

struct ScanCode {
    uint8_t code;
    bool grey; // sent with an E0h prefix
};

// SDL's scancodes are the keys' USB HID usages, which the board's table is kept by.
ScanCode translate(SDL_Scancode s) {
    const port::BoardKey* key = port::keyByUsage(uint16_t(s));
    return key ? ScanCode{key->scan, key->grey} : ScanCode{0, false};
}

struct Typing {
    bool byText[SDL_NUM_SCANCODES]; // held keys whose character comes as text
    bool textPending;               // such a key went down: its text is on the way
    bool leftShift, rightShift;     // as the machine was told
};

Typing typing;

// Every byte from the window enters the machine here; a pause holds it back (sdl_pause.h).
void sendByte(uint8_t byte, bool afterPrefix) {
    if (byte == 0x2A || byte == 0xAA)
        typing.leftShift = byte == 0x2A;
    if (byte == 0x36 || byte == 0xB6)
        typing.rightShift = byte == 0x36;
    if (byte == 0xFF)
        typing.leftShift = typing.rightShift = false; // the BIOS forgets them too
    if (!sdl::pauseHoldsByte(byte, afterPrefix))
        pc::hostKeyByte(byte);
}

// Keys read as typed text: the platform's keyboard handler is in (no fight), not a replay.
bool typingText() {
    return platform::getVector(platform::KeyboardVector) == pc::biosKeyboardHandler &&
           !window::options().replaying;
}

// A key that types a character on a PC keyboard: letters, digits and the signs beside them, and
// the extra key of European boards.
bool isCharacterKey(uint8_t code, bool grey) {
    if (grey)
        return false;
    return (code >= 0x02 && code <= 0x0D) || (code >= 0x10 && code <= 0x1B) ||
           (code >= 0x1E && code <= 0x29) || (code >= 0x2B && code <= 0x35) || code == 0x56;
}

void typeCharacter(char c) {
    uint8_t scan;
    bool shift;
    if (!pc::biosKeyFor(c, scan, shift))
        return;
    bool left = typing.leftShift, right = typing.rightShift;
    bool shifted = left || right;
    if (shift && !shifted)
        sendByte(0x2A, false);
    if (!shift && left)
        sendByte(0xAA, false);
    if (!shift && right)
        sendByte(0xB6, false);
    sendByte(scan, false);
    sendByte(uint8_t(scan | 0x80), false);
    if (shift && !shifted)
        sendByte(0xAA, false);
    if (!shift && left)
        sendByte(0x2A, false);
    if (!shift && right)
        sendByte(0x36, false);
}

} // namespace

namespace sdl {

void keyEvent(const SDL_KeyboardEvent& event) {
    SDL_Scancode s = event.keysym.scancode;
    ScanCode sc = translate(s);
    if (sc.code == 0)
        return;
    bool down = event.type == SDL_KEYDOWN;
    if (!down && typing.byText[s]) {
        typing.byText[s] = false; // its character was typed whole, make and break
        return;
    }
    if (down && typingText()) {
        if (sc.code == 0x3A)
            return; // Caps Lock: the host's text carries its case
        bool plain = !(event.keysym.mod & (KMOD_ALT | KMOD_CTRL | KMOD_GUI));
        if (plain && isCharacterKey(sc.code, sc.grey)) {
            typing.byText[s] = true;
            typing.textPending = true;
            return;
        }
    }
    if (!down && sc.code == 0x3A && typingText())
        return;
    if (down)
        typing.textPending = false; // the keypad's text, say: this key is sent by its place
    sendScanCode(sc.code, sc.grey, !down);
}

void textEvent(const SDL_TextInputEvent& event) {
    if (!typing.textPending || !typingText())
        return; // text of a key sent by its place (the keypad, a fight): already sent
    typing.textPending = false;
    // Characters outside ASCII (accented letters, ...) have no key on the game's keyboard.
    for (size_t i = 0; i < sizeof event.text && event.text[i]; ++i) {
        if ((unsigned char)event.text[i] < 0x80)
            typeCharacter(event.text[i]);
    }
}

void sendScanCode(uint8_t code, bool grey, bool release) {
    if (grey)
        sendByte(0xE0, false);
    sendByte(release ? uint8_t(code | 0x80) : code, grey);
}

void focusLost() {
    sendByte(0xFF, false);
}

} // namespace sdl
