// web_keys.cpp — the page's keyboard and focus as the port's neutral events: a key by its place
// (KeyboardEvent.code), with the character it typed on the player's layout (KeyboardEvent.key,
// when that is one character), and the page losing the keyboard. What they mean (the port keys,
// the pause, the scan code bytes) is the port's.
#include <emscripten/html5.h>

#include <cstring>

#include "platform/port/port.h"
#include "platform/web/web_backend.h"

namespace {

// KeyboardEvent.key names a key that types nothing ("Shift", "ArrowUp"); one character is text.
bool isOneCharacter(const char* key) {
    size_t n = std::strlen(key);
    if (n == 0)
        return false;
    auto lead = static_cast<unsigned char>(key[0]);
    size_t want = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    return want == n;
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    if (down)
        web_audioStart();
    uint8_t modifiers =
        uint8_t((e->shiftKey ? port::ModShift : 0) | (e->ctrlKey ? port::ModCtrl : 0) |
                (e->altKey ? port::ModAlt : 0) | (e->metaKey ? port::ModGui : 0));
    bool took = port::key({0, e->code, down, e->repeat != 0, modifiers});
    if (down && isOneCharacter(e->key))
        port::text(e->key);
    web_wake();
    // The browser keeps its own shortcuts (Ctrl+R, Ctrl+W and the like); every other key the port
    // took is the game's alone, so Space and the arrows never scroll the page.
    return took && !(e->ctrlKey || e->metaKey) ? EM_TRUE : EM_FALSE;
}

EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void*) {
    port::focusLost();
    web_wake();
    return EM_FALSE;
}

} // namespace

namespace web {

void keysOpen() {
    const char* target = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(target, nullptr, EM_TRUE, onKey);
    emscripten_set_keyup_callback(target, nullptr, EM_TRUE, onKey);
    // The window's own blur only: a button taking the focus from the canvas is no focus loss.
    emscripten_set_blur_callback(target, nullptr, EM_FALSE, onBlur);
}

void keysClose() {
    const char* target = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_blur_callback(target, nullptr, EM_FALSE, nullptr);
}

} // namespace web
