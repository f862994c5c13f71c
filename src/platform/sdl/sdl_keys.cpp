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
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_pause.h"
#include "platform/sdl/window.h"

namespace {

struct ScanCode {
    uint8_t code;
    bool grey; // sent with an E0h prefix
};

ScanCode translate(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) {
        static const uint8_t letters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                            0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                            0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
        return {letters[s - SDL_SCANCODE_A], false};
    }
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_0)
        return {uint8_t(0x02 + (s - SDL_SCANCODE_1)), false};
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F10)
        return {uint8_t(0x3B + (s - SDL_SCANCODE_F1)), false};
    switch (s) {
    case SDL_SCANCODE_ESCAPE:
        return {0x01, false};
    case SDL_SCANCODE_MINUS:
        return {0x0C, false};
    case SDL_SCANCODE_EQUALS:
        return {0x0D, false};
    case SDL_SCANCODE_BACKSPACE:
        return {0x0E, false};
    case SDL_SCANCODE_TAB:
        return {0x0F, false};
    case SDL_SCANCODE_LEFTBRACKET:
        return {0x1A, false};
    case SDL_SCANCODE_RIGHTBRACKET:
        return {0x1B, false};
    case SDL_SCANCODE_RETURN:
        return {0x1C, false};
    case SDL_SCANCODE_LCTRL:
        return {0x1D, false};
    case SDL_SCANCODE_SEMICOLON:
        return {0x27, false};
    case SDL_SCANCODE_APOSTROPHE:
        return {0x28, false};
    case SDL_SCANCODE_GRAVE:
        return {0x29, false};
    case SDL_SCANCODE_LSHIFT:
        return {0x2A, false};
    case SDL_SCANCODE_BACKSLASH:
        return {0x2B, false};
    case SDL_SCANCODE_COMMA:
        return {0x33, false};
    case SDL_SCANCODE_PERIOD:
        return {0x34, false};
    case SDL_SCANCODE_SLASH:
        return {0x35, false};
    case SDL_SCANCODE_RSHIFT:
        return {0x36, false};
    case SDL_SCANCODE_KP_MULTIPLY:
        return {0x37, false};
    case SDL_SCANCODE_LALT:
        return {0x38, false};
    case SDL_SCANCODE_SPACE:
        return {0x39, false};
    case SDL_SCANCODE_CAPSLOCK:
        return {0x3A, false};
    case SDL_SCANCODE_NUMLOCKCLEAR:
        return {0x45, false};
    case SDL_SCANCODE_SCROLLLOCK:
        return {0x46, false};
    case SDL_SCANCODE_NONUSBACKSLASH:
        return {0x56, false}; // the extra key of European boards
    case SDL_SCANCODE_F12:
        return {0x58, false};
    case SDL_SCANCODE_KP_7:
        return {0x47, false};
    case SDL_SCANCODE_KP_8:
        return {0x48, false};
    case SDL_SCANCODE_KP_9:
        return {0x49, false};
    case SDL_SCANCODE_KP_MINUS:
        return {0x4A, false};
    case SDL_SCANCODE_KP_4:
        return {0x4B, false};
    case SDL_SCANCODE_KP_5:
        return {0x4C, false};
    case SDL_SCANCODE_KP_6:
        return {0x4D, false};
    case SDL_SCANCODE_KP_PLUS:
        return {0x4E, false};
    case SDL_SCANCODE_KP_1:
        return {0x4F, false};
    case SDL_SCANCODE_KP_2:
        return {0x50, false};
    case SDL_SCANCODE_KP_3:
        return {0x51, false};
    case SDL_SCANCODE_KP_0:
        return {0x52, false};
    case SDL_SCANCODE_KP_PERIOD:
        return {0x53, false};
    case SDL_SCANCODE_KP_ENTER:
        return {0x1C, true};
    case SDL_SCANCODE_RCTRL:
        return {0x1D, true};
    case SDL_SCANCODE_KP_DIVIDE:
        return {0x35, true};
    case SDL_SCANCODE_RALT:
        return {0x38, true};
    case SDL_SCANCODE_HOME:
        return {0x47, true};
    case SDL_SCANCODE_UP:
        return {0x48, true};
    case SDL_SCANCODE_PAGEUP:
        return {0x49, true};
    case SDL_SCANCODE_LEFT:
        return {0x4B, true};
    case SDL_SCANCODE_RIGHT:
        return {0x4D, true};
    case SDL_SCANCODE_END:
        return {0x4F, true};
    case SDL_SCANCODE_DOWN:
        return {0x50, true};
    case SDL_SCANCODE_PAGEDOWN:
        return {0x51, true};
    case SDL_SCANCODE_INSERT:
        return {0x52, true};
    case SDL_SCANCODE_DELETE:
        return {0x53, true};
    default:
        return {0, false};
    }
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
