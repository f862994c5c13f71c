// web_keys.cpp — the page's keyboard events to scan code set 1 bytes: make codes, break codes
// (make | 80h), an E0h prefix for the grey keys, and a repeated make code for every auto-repeat.
// Keys are taken by their place on the board (KeyboardEvent.code), as a PC keyboard reports them,
// whatever the player's layout. F10 and F11 (and Alt+Enter) belong to the page: picture mode and
// fullscreen. The page losing the keyboard sends FFh: keys may have been let go unseen.
#include <emscripten/html5.h>

#include <cstring>

#include "platform/pc/machine.h"
#include "platform/port/key_table.h"
#include "platform/web/web_backend.h"

namespace {

using KeyCode = port::BoardKey;

// KeyboardEvent.code names the key's place, which the board's table is kept by.
const KeyCode* findKey(const char* code) {
    return port::keyByCode(code);
}

bool enterSwallowed = false; // the Enter of Alt+Enter never reaches the game

void hostBytes(const KeyCode& key, bool down) {
    if (key.grey)
        pc::hostKeyByte(0xE0);
    pc::hostKeyByte(down ? key.scan : uint8_t(key.scan | 0x80));
    web_wake();
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    if (down)
        web_audioStart();
    if (std::strcmp(e->code, "F10") == 0 || std::strcmp(e->code, "F11") == 0) {
        if (down && !e->repeat) {
            if (e->code[2] == '0') {
                web_cycleMode();
            } else {
                web_toggleFullscreen();
            }
        }
        return EM_TRUE;
    }
    bool enter = std::strcmp(e->code, "Enter") == 0;
    if (enter && down && e->altKey) {
        if (!e->repeat)
            web_toggleFullscreen();
        enterSwallowed = true;
        return EM_TRUE;
    }
    if (enter && enterSwallowed) {
        if (!down)
            enterSwallowed = false;
        return EM_TRUE;
    }
    const KeyCode* key = findKey(e->code);
    if (!key)
        return EM_FALSE;
    hostBytes(*key, down);
    // The browser keeps its own shortcuts (Ctrl+R, Ctrl+W and the like); every other key the game
    // knows is the game's alone, so Space and the arrows never scroll the page.
    return (e->ctrlKey || e->metaKey) ? EM_FALSE : EM_TRUE;
}

EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void*) {
    pc::hostKeyByte(0xFF);
    web_wake();
    return EM_FALSE;
}

} // namespace

namespace web {

void keysOpen() {
    const char* target = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(target, nullptr, EM_TRUE, onKey);
    emscripten_set_keyup_callback(target, nullptr, EM_TRUE, onKey);
    emscripten_set_blur_callback(target, nullptr, EM_TRUE, onBlur);
}

void keysClose() {
    const char* target = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_blur_callback(target, nullptr, EM_TRUE, nullptr);
}

} // namespace web
