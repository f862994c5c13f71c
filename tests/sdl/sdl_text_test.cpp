// sdl_text_test.cpp — typing follows the player's layout: outside fights the host's text input
// decides the characters, sent as the PC keys that type them; in a fight keys go by place.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "sdl/window_fixture.h"

namespace {

using sdltest::WindowTest;

// One host key press as SDL reports it: the key down (by place), the text it made on the
// player's layout (none for a dead key or a modifier), the key up.
struct Press {
    SDL_Scancode key;
    const char* text; // nullptr: no text event
    uint16_t mod = KMOD_NONE;
};

void pushWithMod(SDL_Window* w, SDL_Scancode code, bool down, uint16_t mod) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mod;
    e.key.windowID = SDL_GetWindowID(w);
    SDL_PushEvent(&e);
}

void pushText(SDL_Window* w, const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = SDL_GetWindowID(w);
    std::strncpy(e.text.text, text, sizeof e.text.text - 1);
    SDL_PushEvent(&e);
}

struct TextCase {
    const char* what;
    std::vector<Press> presses; // each pressed and let go in turn, modifiers held around them
    std::vector<SDL_Scancode> held;
    std::vector<uint8_t> typed;
};

TEST_F(WindowTest, TypedCharactersFollowTheHostLayout) {
    const TextCase cases[] = {
        {"AZERTY: the key where Q is types a",
         {{SDL_SCANCODE_Q, "a"}, {SDL_SCANCODE_W, "z"}},
         {},
         {'a', 'z'}},
        {"QWERTZ: the key where Y is types z", {{SDL_SCANCODE_Y, "z"}}, {}, {'z'}},
        {"Shift on the host's layout: a capital",
         {{SDL_SCANCODE_Q, "A", KMOD_LSHIFT}},
         {SDL_SCANCODE_LSHIFT},
         {'A'}},
        {"AZERTY digits need Shift: the digit, not its sign",
         {{SDL_SCANCODE_1, "1", KMOD_LSHIFT}},
         {SDL_SCANCODE_LSHIFT},
         {'1'}},
        {"a sign that needs Shift on a PC key",
         {{SDL_SCANCODE_NONUSBACKSLASH, ">", KMOD_LSHIFT}},
         {SDL_SCANCODE_LSHIFT},
         {'>'}},
        {"Caps Lock is the host's",
         {{SDL_SCANCODE_CAPSLOCK, nullptr},
          {SDL_SCANCODE_Q, "A"},
          {SDL_SCANCODE_CAPSLOCK, nullptr},
          {SDL_SCANCODE_Q, "a"}},
         {},
         {'A', 'a'}},
        {"a dead key and an accented letter type nothing",
         {{SDL_SCANCODE_LEFTBRACKET, nullptr}, {SDL_SCANCODE_E, "\xC3\xAA"}},
         {},
         {}},
        {"Alt+S goes by place",
         {{SDL_SCANCODE_S, nullptr, KMOD_LALT}},
         {SDL_SCANCODE_LALT},
         {0, 31}},
        {"Enter, Backspace and Space go by place",
         {{SDL_SCANCODE_RETURN, nullptr},
          {SDL_SCANCODE_BACKSPACE, nullptr},
          {SDL_SCANCODE_SPACE, " "}},
         {},
         {13, 8, ' '}},
        {"the keypad's text is not typed twice", {{SDL_SCANCODE_KP_1, "1"}}, {}, {0, 0x4F}},
    };
    for (const TextCase& c : cases) {
        for (SDL_Scancode m : c.held)
            pushWithMod(window(), m, true, KMOD_NONE);
        for (const Press& p : c.presses) {
            pushWithMod(window(), p.key, true, p.mod);
            if (p.text)
                pushText(window(), p.text);
            pushWithMod(window(), p.key, false, p.mod);
        }
        for (SDL_Scancode m : c.held)
            pushWithMod(window(), m, false, KMOD_NONE);
        EXPECT_EQ(typed(), c.typed) << c.what;
    }
}

TEST_F(WindowTest, InAFightKeysGoByPlaceWhateverTheLayout) {
    fight();
    pushWithMod(window(), SDL_SCANCODE_Q, true, KMOD_NONE);
    pushText(window(), "a");
    pushWithMod(window(), SDL_SCANCODE_Q, false, KMOD_NONE);
    pushWithMod(window(), SDL_SCANCODE_SPACE, true, KMOD_NONE);
    pushText(window(), " ");
    pushWithMod(window(), SDL_SCANCODE_SPACE, false, KMOD_NONE);
    EXPECT_EQ(take(), (std::vector<uint8_t>{0x10, 0x90, 0x39, 0xB9}));
}

} // namespace
