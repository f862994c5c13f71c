// sdl_options_test.cpp — the options screen in the window, through SDL's own events: F1 opens
// it and its keys change an entry; SDL's virtual controller opens it with Start and Back
// together and moves through it; a mouse press at an entry's place over the picture changes it
// and one on CLOSE closes it; nothing reaches the game, and what changed is in the settings file.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/port/options_rows.h"
#include "platform/port/options_screen.h"
#include "platform/sdl/sdl_display.h"
#include "sdl/window_fixture.h"
#include "support/settings_files.h"

namespace {

using sdltest::WindowTest;

class OptionsWindowTest : public WindowTest {
  protected:
    // A window point whose place in the overlay is (x, y), through the display's own mapping.
    static bool windowPointOf(int x, int y, int& wx, int& wy);
    static void click(int wx, int wy);
};

bool OptionsWindowTest::windowPointOf(int x, int y, int& wx, int& wy) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window(), &w, &h);
    for (wy = 0; wy < h; ++wy) {
        for (wx = 0; wx < w; ++wx) {
            int ox = -1, oy = -1;
            if (sdl::displayOverlayPoint(wx, wy, ox, oy) && ox >= x && oy >= y)
                return true;
            if (oy < y)
                break; // this row of the window is above the place
        }
    }
    return false;
}

// A press and release of the left button at a window point (SDL_PushEvent: from any thread).
void OptionsWindowTest::click(int wx, int wy) {
    for (bool down : {true, false}) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = SDL_GetWindowID(window());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = wx;
        e.button.y = wy;
        SDL_PushEvent(&e);
    }
}

// The options hold the game's clock, so the game's wait lasts until they close: the player's
// events come from a second thread, at a person's pace, and the last one closes them.
TEST_F(OptionsWindowTest, OpenByKeyAndPadAndAMouseChangesThem) {
    auto key = [](SDL_Scancode code) {
        pushKey(code, true);
        pushKey(code, false);
        SDL_Delay(30);
    };
    std::thread keys([&] {
        SDL_Delay(30);
        for (SDL_Scancode k :
             {SDL_SCANCODE_F1, SDL_SCANCODE_DOWN, SDL_SCANCODE_RETURN, SDL_SCANCODE_ESCAPE})
            key(k);
    });
    pump(400); // the options open within this wait, which then lasts until they close
    keys.join();
    EXPECT_EQ(typed(), std::vector<uint8_t>{}) << "the options took the keys";
    std::string text = settingsfiles::readText(folder + "/shiftfight.ini");
    EXPECT_NE(text.find("mute = yes"), std::string::npos) << text;

    int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                           SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    SDL_Joystick* pad = SDL_JoystickOpen(device);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    pump(50);
    int volumeX = 0, volumeY = 0, closeX = 0, closeY = 0;
    ASSERT_TRUE(windowPointOf(port::ValueX + 4, port::rowTop(int(port::Row::Volume)) + 4, volumeX,
                              volumeY));
    ASSERT_TRUE(
        windowPointOf(port::LabelX + 20, port::rowTop(int(port::Row::Close)) + 4, closeX, closeY));
    std::thread player([&] {
        auto button = [&](SDL_GameControllerButton b, bool down) {
            SDL_JoystickSetVirtualButton(pad, b, down ? 1 : 0);
            SDL_Delay(30);
        };
        SDL_Delay(30);
        button(SDL_CONTROLLER_BUTTON_START, true);
        button(SDL_CONTROLLER_BUTTON_BACK, true); // together: the options
        button(SDL_CONTROLLER_BUTTON_BACK, false);
        button(SDL_CONTROLLER_BUTTON_START, false);
        for (int i = 0; i < 2; ++i) {
            button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
            button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
        }
        button(SDL_CONTROLLER_BUTTON_A, true); // the picture mode goes on
        button(SDL_CONTROLLER_BUTTON_A, false);
        click(volumeX, volumeY); // the volume's left half: down
        SDL_Delay(30);
        click(closeX, closeY);
    });
    pump(400);
    player.join();
    EXPECT_FALSE(port::optionsOpen());
    EXPECT_EQ(typed(), std::vector<uint8_t>{}) << "neither Enter nor Esc reached the game";
    text = settingsfiles::readText(folder + "/shiftfight.ini");
    EXPECT_NE(text.find("picture = integer"), std::string::npos) << text;
    EXPECT_NE(text.find("volume = 90"), std::string::npos) << text;
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(device);
}

} // namespace
