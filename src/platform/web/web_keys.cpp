// web_keys.cpp — the page's keyboard events to scan code set 1 bytes: make codes, break codes
// (make | 80h), an E0h prefix for the grey keys, and a repeated make code for every auto-repeat.
// Keys are taken by their place on the board (KeyboardEvent.code), as a PC keyboard reports them,
// whatever the player's layout. F10 and F11 (and Alt+Enter) belong to the page: picture mode and
// fullscreen. The page losing the keyboard sends FFh: keys may have been let go unseen.
#include <emscripten/html5.h>

#include <cstring>

#include "platform/pc/machine.h"
#include "platform/web/web_backend.h"

namespace {

struct KeyCode {
    const char* code; // KeyboardEvent.code
    uint8_t scan;
    bool grey; // sent with an E0h prefix
};

const KeyCode keyCodes[] = {
    {"Escape", 0x01, false},
    {"Digit1", 0x02, false},
    {"Digit2", 0x03, false},
    {"Digit3", 0x04, false},
    {"Digit4", 0x05, false},
    {"Digit5", 0x06, false},
    {"Digit6", 0x07, false},
    {"Digit7", 0x08, false},
    {"Digit8", 0x09, false},
    {"Digit9", 0x0A, false},
    {"Digit0", 0x0B, false},
    {"Minus", 0x0C, false},
    {"Equal", 0x0D, false},
    {"Backspace", 0x0E, false},
    {"Tab", 0x0F, false},
    {"KeyQ", 0x10, false},
    {"KeyW", 0x11, false},
    {"KeyE", 0x12, false},
    {"KeyR", 0x13, false},
    {"KeyT", 0x14, false},
    {"KeyY", 0x15, false},
    {"KeyU", 0x16, false},
    {"KeyI", 0x17, false},
    {"KeyO", 0x18, false},
    {"KeyP", 0x19, false},
    {"BracketLeft", 0x1A, false},
    {"BracketRight", 0x1B, false},
    {"Enter", 0x1C, false},
    {"ControlLeft", 0x1D, false},
    {"KeyA", 0x1E, false},
    {"KeyS", 0x1F, false},
    {"KeyD", 0x20, false},
    {"KeyF", 0x21, false},
    {"KeyG", 0x22, false},
    {"KeyH", 0x23, false},
    {"KeyJ", 0x24, false},
    {"KeyK", 0x25, false},
    {"KeyL", 0x26, false},
    {"Semicolon", 0x27, false},
    {"Quote", 0x28, false},
    {"Backquote", 0x29, false},
    {"ShiftLeft", 0x2A, false},
    {"Backslash", 0x2B, false},
    {"KeyZ", 0x2C, false},
    {"KeyX", 0x2D, false},
    {"KeyC", 0x2E, false},
    {"KeyV", 0x2F, false},
    {"KeyB", 0x30, false},
    {"KeyN", 0x31, false},
    {"KeyM", 0x32, false},
    {"Comma", 0x33, false},
    {"Period", 0x34, false},
    {"Slash", 0x35, false},
    {"ShiftRight", 0x36, false},
    {"NumpadMultiply", 0x37, false},
    {"AltLeft", 0x38, false},
    {"Space", 0x39, false},
    {"CapsLock", 0x3A, false},
    {"F1", 0x3B, false},
    {"F2", 0x3C, false},
    {"F3", 0x3D, false},
    {"F4", 0x3E, false},
    {"F5", 0x3F, false},
    {"F6", 0x40, false},
    {"F7", 0x41, false},
    {"F8", 0x42, false},
    {"F9", 0x43, false},
    {"NumLock", 0x45, false},
    {"ScrollLock", 0x46, false},
    {"Numpad7", 0x47, false},
    {"Numpad8", 0x48, false},
    {"Numpad9", 0x49, false},
    {"NumpadSubtract", 0x4A, false},
    {"Numpad4", 0x4B, false},
    {"Numpad5", 0x4C, false},
    {"Numpad6", 0x4D, false},
    {"NumpadAdd", 0x4E, false},
    {"Numpad1", 0x4F, false},
    {"Numpad2", 0x50, false},
    {"Numpad3", 0x51, false},
    {"Numpad0", 0x52, false},
    {"NumpadDecimal", 0x53, false},
    {"IntlBackslash", 0x56, false},
    {"F12", 0x58, false},
    {"NumpadEnter", 0x1C, true},
    {"ControlRight", 0x1D, true},
    {"NumpadDivide", 0x35, true},
    {"AltRight", 0x38, true},
    {"Home", 0x47, true},
    {"ArrowUp", 0x48, true},
    {"PageUp", 0x49, true},
    {"ArrowLeft", 0x4B, true},
    {"ArrowRight", 0x4D, true},
    {"End", 0x4F, true},
    {"ArrowDown", 0x50, true},
    {"PageDown", 0x51, true},
    {"Insert", 0x52, true},
    {"Delete", 0x53, true},
};

const KeyCode* findKey(const char* code) {
    for (const KeyCode& k : keyCodes)
        if (std::strcmp(k.code, code) == 0)
            return &k;
    return nullptr;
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
            if (e->code[2] == '0')
                web_cycleMode();
            else
                web_toggleFullscreen();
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
