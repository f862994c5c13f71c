// pad_table.h — the one table of a pad's buttons: each neutral input (settings_model.h) with its
// number in SDL's game controller API and in the browser's Gamepad API standard mapping. Like
// the board's keys (key_table.h), a button is named by where it sits on the pad (A is the south
// button), never by what a maker prints on it.
#pragma once

#include <cstdint>

#include "platform/port/settings_model.h"

namespace port {

struct PadButtonPlace {
    PadInput input;
    int8_t sdlButton;      // SDL_GameControllerButton, -1 none
    int8_t standardButton; // Gamepad.buttons[] index in the standard mapping, -1 none
};

// The input a button is, or -1 when the game has no use for it (guide, sticks pressed...).
int padInputOfSdlButton(int button);
int padInputOfStandardButton(int button);

// The whole table, for the tests.
const PadButtonPlace* padButtons(int& count);

// The standard mapping's axes: 0 left stick x, 1 left stick y; its triggers are buttons 6 and 7
// with a value from 0 to 1.
constexpr int StandardLeftX = 0, StandardLeftY = 1;
constexpr int StandardLeftTrigger = 6, StandardRightTrigger = 7;

} // namespace port
