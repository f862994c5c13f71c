// key_bytes.cpp — host keys to scan code bytes. Keys are taken by their place on the board, as
// a PC keyboard reports them, whatever the host's layout (key_table.h).
//
// Typing follows the player's layout. While the platform's own keyboard handler reads the keys
// (everywhere but a fight: the menus, the name entry, the play-again question), a key that types
// a character sends nothing by its place; the character the host's text makes of it becomes the
// make and break of the key that types it on a PC keyboard, with Shift pressed or let go around
// it as needed. So an AZERTY player's A types "a", and the journal, which records key bytes,
// replays it as it was typed. Caps Lock is left to the host there (its case is in the text
// already); Alt and Ctrl combinations (Alt+S) and every key in a fight go by place.
#include "platform/port/key_bytes.h"

#include <cstddef>

#include "platform/pc/bios_keyboard.h"
#include "platform/pc/machine.h"
#include "platform/port/pause.h"
#include "platform/port/port_state.h"

namespace {

constexpr int MaxBoardKeys = 128;

struct Typing {
    bool byText[MaxBoardKeys];  // held keys whose character comes as text, by table index
    bool textPending;           // such a key went down: its text is on the way
    bool leftShift, rightShift; // as the machine was told
};

Typing typing;

// Every byte for the game enters the machine here; a pause holds it back (pause.h).
void sendByte(uint8_t byte, bool afterPrefix) {
    if (byte == 0x2A || byte == 0xAA)
        typing.leftShift = byte == 0x2A;
    if (byte == 0x36 || byte == 0xB6)
        typing.rightShift = byte == 0x36;
    if (byte == 0xFF)
        typing.leftShift = typing.rightShift = false; // the BIOS forgets them too
    if (!port::pauseHoldsByte(byte, afterPrefix))
        pc::hostKeyByte(byte);
}

// Keys read as typed text: the platform's keyboard handler is in (no fight).
bool typingText() {
    return !port::gameReadsKeys();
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

int indexOf(const port::BoardKey& key) {
    int count = 0;
    const port::BoardKey* keys = port::boardKeys(count);
    int i = int(&key - keys);
    return i >= 0 && i < count && i < MaxBoardKeys ? i : -1;
}

} // namespace

namespace port {

void boardKey(const BoardKey& key, bool down, uint8_t modifiers) {
    int i = indexOf(key);
    if (i < 0)
        return;
    if (!down && typing.byText[i]) {
        typing.byText[i] = false; // its character was typed whole, make and break
        return;
    }
    if (down && typingText()) {
        if (key.scan == 0x3A)
            return; // Caps Lock: the host's text carries its case
        bool plain = !(modifiers & (ModAlt | ModCtrl | ModGui));
        if (plain && isCharacterKey(key.scan, key.grey)) {
            typing.byText[i] = true;
            typing.textPending = true;
            return;
        }
    }
    if (!down && key.scan == 0x3A && typingText())
        return;
    if (down)
        typing.textPending = false; // the keypad's text, say: this key is sent by its place
    sendScanCode(key.scan, key.grey, !down);
}

void typedText(const char* utf8) {
    if (!typing.textPending || !typingText())
        return; // text of a key sent by its place (the keypad, a fight): already sent
    typing.textPending = false;
    // Characters outside ASCII (accented letters, ...) have no key on the game's keyboard.
    for (size_t i = 0; utf8[i]; ++i) {
        if ((unsigned char)utf8[i] < 0x80)
            typeCharacter(utf8[i]);
    }
}

void sendScanCode(uint8_t code, bool grey, bool release) {
    if (grey)
        sendByte(0xE0, false);
    sendByte(release ? uint8_t(code | 0x80) : code, grey);
}

void sendOverrun() {
    sendByte(0xFF, false);
}

void keyBytesReset() {
    typing = Typing{};
}

} // namespace port
