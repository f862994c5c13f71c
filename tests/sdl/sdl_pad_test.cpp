// sdl_pad_test.cpp — game controllers through SDL's own virtual controller: plugged in while the
// game runs, its buttons, triggers and stick become the keyboard's scan code bytes, in a fight
// and in the menus, and a pad pulled out lets go of what it held.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "platform/port/settings_file.h"
#include "sdl/window_fixture.h"

namespace {

using sdltest::WindowTest;

// A controller that exists only inside SDL: the whole path from the joystick driver on.
struct VirtualPad {
    int device = -1;
    SDL_Joystick* joystick = nullptr;
    VirtualPad() {
        device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                           SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
        joystick = SDL_JoystickOpen(device);
        EXPECT_NE(joystick, nullptr) << SDL_GetError();
        // Triggers rest at the low end of a virtual axis.
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    }
    ~VirtualPad() { unplug(); }
    void unplug() {
        if (!joystick)
            return;
        SDL_JoystickClose(joystick);
        SDL_JoystickDetachVirtual(device);
        joystick = nullptr;
    }
    void button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0);
    }
    void axis(SDL_GameControllerAxis a, int16_t value) {
        SDL_JoystickSetVirtualAxis(joystick, a, value);
    }
};

struct Step {
    enum Kind { Button, Axis } kind;
    int which;
    int value; // a button: 1 down, 0 up; an axis: its value
};

struct PadCase {
    const char* what;
    std::vector<Step> steps;
    std::vector<uint8_t> bytes;
};

void play(VirtualPad& pad, const std::vector<Step>& steps) {
    for (const Step& s : steps) {
        if (s.kind == Step::Button) {
            pad.button(SDL_GameControllerButton(s.which), s.value != 0);
        } else {
            pad.axis(SDL_GameControllerAxis(s.which), int16_t(s.value));
        }
        SDL_Delay(2); // each change in its own joystick update, in order
        SDL_PumpEvents();
    }
}

constexpr Step::Kind B = Step::Button, A = Step::Axis;

TEST_F(WindowTest, PadInAFightSendsTheFightKeys) {
    fight();
    VirtualPad pad;
    pump(50); // the pad arrives as a plugged-in event
    const PadCase cases[] = {
        {"south button guards: Space",
         {{B, SDL_CONTROLLER_BUTTON_A, 1}, {B, SDL_CONTROLLER_BUTTON_A, 0}},
         {0x39, 0xB9}},
        {"left shoulder: Left Shift",
         {{B, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 1}, {B, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0}},
         {0x2A, 0xAA}},
        {"right shoulder: Right Shift",
         {{B, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 1}, {B, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0}},
         {0x36, 0xB6}},
        {"both shoulders: both Shifts",
         {{B, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 1},
          {B, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 1},
          {B, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0},
          {B, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0}},
         {0x2A, 0x36, 0xAA, 0xB6}},
        {"triggers strike too",
         {{A, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767},
          {A, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768},
          {A, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767},
          {A, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768}},
         {0x2A, 0xAA, 0x36, 0xB6}},
        {"a trigger half pressed does nothing",
         {{A, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -8000},
          {A, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768}},
         {}},
        {"shoulder and trigger on one key: held until both are up",
         {{B, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 1},
          {A, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767},
          {B, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0},
          {A, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768}},
         {0x2A, 0xAA}},
        {"back gives up: Esc",
         {{B, SDL_CONTROLLER_BUTTON_BACK, 1}, {B, SDL_CONTROLLER_BUTTON_BACK, 0}},
         {0x01, 0x81}},
        {"start: Enter",
         {{B, SDL_CONTROLLER_BUTTON_START, 1}, {B, SDL_CONTROLLER_BUTTON_START, 0}},
         {0x1C, 0x9C}},
        {"d-pad left: the grey arrow",
         {{B, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1}, {B, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0}},
         {0xE0, 0x4B, 0xE0, 0xCB}},
        {"the guide button is nobody's",
         {{B, SDL_CONTROLLER_BUTTON_GUIDE, 1}, {B, SDL_CONTROLLER_BUTTON_GUIDE, 0}},
         {}},
    };
    for (const PadCase& c : cases) {
        play(pad, c.steps);
        EXPECT_EQ(take(), c.bytes) << c.what;
    }
}

TEST_F(WindowTest, PadInTheMenusMovesChoosesAndAnswers) {
    VirtualPad pad; // the platform's own keyboard handler is in place: the menu table
    pump(50);
    const PadCase cases[] = {
        {"d-pad up and down",
         {{B, SDL_CONTROLLER_BUTTON_DPAD_UP, 1},
          {B, SDL_CONTROLLER_BUTTON_DPAD_UP, 0},
          {B, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1},
          {B, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0}},
         {0, 72, 0, 80}},
        {"the stick up and down",
         {{A, SDL_CONTROLLER_AXIS_LEFTY, -32768},
          {A, SDL_CONTROLLER_AXIS_LEFTY, 0},
          {A, SDL_CONTROLLER_AXIS_LEFTY, 32767},
          {A, SDL_CONTROLLER_AXIS_LEFTY, 0}},
         {0, 72, 0, 80}},
        {"a stick near the middle does nothing",
         {{A, SDL_CONTROLLER_AXIS_LEFTY, -12000}, {A, SDL_CONTROLLER_AXIS_LEFTY, 0}},
         {}},
        {"south button and start: Enter",
         {{B, SDL_CONTROLLER_BUTTON_A, 1},
          {B, SDL_CONTROLLER_BUTTON_A, 0},
          {B, SDL_CONTROLLER_BUTTON_START, 1},
          {B, SDL_CONTROLLER_BUTTON_START, 0}},
         {13, 13}},
        {"north answers y, east answers n",
         {{B, SDL_CONTROLLER_BUTTON_Y, 1},
          {B, SDL_CONTROLLER_BUTTON_Y, 0},
          {B, SDL_CONTROLLER_BUTTON_B, 1},
          {B, SDL_CONTROLLER_BUTTON_B, 0}},
         {'y', 'n'}},
        {"back: Esc",
         {{B, SDL_CONTROLLER_BUTTON_BACK, 1}, {B, SDL_CONTROLLER_BUTTON_BACK, 0}},
         {27}},
    };
    for (const PadCase& c : cases) {
        play(pad, c.steps);
        EXPECT_EQ(typed(), c.bytes) << c.what;
    }
}

TEST_F(WindowTest, PadHeldRepeatsLikeAKeyAndLetsGoOfWhatItPressed) {
    fight();
    VirtualPad pad;
    pump(50);
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    pump(700); // past the keyboard's repeat delay
    // The fight ends while Space is held: the release still lets go of Space, not of Enter.
    platform::setVector(platform::KeyboardVector, pc::biosKeyboardHandler);
    pad.button(SDL_CONTROLLER_BUTTON_A, false);
    pump();
    platform::setVector(platform::KeyboardVector, sdltest::recordKeyByte);
    std::vector<uint8_t> bytes = take();
    // Recorded only while the fight handler was in: the make and its repeats.
    ASSERT_GE(bytes.size(), 2u);
    for (uint8_t b : bytes)
        EXPECT_EQ(b, 0x39);
    EXPECT_TRUE(typed().empty()); // the break went to the BIOS handler: no key typed
}

TEST_F(WindowTest, PadsComeAndGoWhileTheGameRuns) {
    fight();
    VirtualPad first;
    pump(50);
    EXPECT_STREQ(SDL_GetWindowTitle(window()), "shiftfight - pad: Virtual Controller")
        << "a pad arriving is named in the title";
    first.button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    EXPECT_EQ(take(), (std::vector<uint8_t>{0x2A}));
    {
        VirtualPad second; // a second pad joins, presses Space; both feed the same keys
        pump(50);
        second.button(SDL_CONTROLLER_BUTTON_A, true);
        EXPECT_EQ(take(), (std::vector<uint8_t>{0x39}));
    } // pulled out with Space held: Space is let go
    EXPECT_EQ(take(), (std::vector<uint8_t>{0xB9}));
    first.unplug(); // and the first one with Left Shift held
    EXPECT_EQ(take(), (std::vector<uint8_t>{0xAA}));
    VirtualPad again; // plugged in again later: it plays
    pump(50);
    play(again, {{B, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 1},
                 {B, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0}});
    EXPECT_EQ(take(), (std::vector<uint8_t>{0x36, 0xB6}));
}

TEST_F(WindowTest, PadMappingComesFromTheSettings) {
    platform::shutdown();
    FILE* f = std::fopen((folder + "/shiftfight.ini").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("[pad.fight]\na = alt\nx = space\n", f);
    std::fclose(f);
    port::useSettingsFile((folder + "/shiftfight.ini").c_str());
    ASSERT_TRUE(platform::init());
    fight();
    VirtualPad pad;
    pump(50);
    play(pad, {{B, SDL_CONTROLLER_BUTTON_A, 1},
               {B, SDL_CONTROLLER_BUTTON_A, 0},
               {B, SDL_CONTROLLER_BUTTON_X, 1},
               {B, SDL_CONTROLLER_BUTTON_X, 0}});
    EXPECT_EQ(take(), (std::vector<uint8_t>{0x38, 0xB8, 0x39, 0xB9}));
}

} // namespace
