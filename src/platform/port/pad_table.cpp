// pad_table.cpp — a pad's buttons in SDL's numbering and the standard mapping's.
#include "platform/port/pad_table.h"

namespace {

using port::PadButtonPlace;

// SDL2's SDL_GameControllerButton values are part of its ABI: A 0, B 1, X 2, Y 3, Back 4,
// Guide 5, Start 6, the sticks 7 and 8, the shoulders 9 and 10, the d-pad 11 to 14. The
// standard mapping: A 0, B 1, X 2, Y 3, the shoulders 4 and 5, the triggers 6 and 7, Back 8,
// Start 9, the sticks 10 and 11, the d-pad 12 to 15, Guide 16.
const PadButtonPlace buttons[] = {
    {port::PadA, 0, 0},
    {port::PadB, 1, 1},
    {port::PadX, 2, 2},
    {port::PadY, 3, 3},
    {port::PadBack, 4, 8},
    {port::PadStart, 6, 9},
    {port::PadLeftShoulder, 9, 4},
    {port::PadRightShoulder, 10, 5},
    {port::PadLeftTrigger, -1, 6},  // an axis in SDL
    {port::PadRightTrigger, -1, 7}, // an axis in SDL
    {port::PadDpadUp, 11, 12},
    {port::PadDpadDown, 12, 13},
    {port::PadDpadLeft, 13, 14},
    {port::PadDpadRight, 14, 15},
};

constexpr int ButtonCount = int(sizeof buttons / sizeof buttons[0]);

} // namespace

namespace port {

int padInputOfSdlButton(int button) {
    for (const PadButtonPlace& b : buttons) {
        if (b.sdlButton >= 0 && b.sdlButton == button)
            return b.input;
    }
    return -1;
}

int padInputOfStandardButton(int button) {
    for (const PadButtonPlace& b : buttons) {
        if (b.standardButton >= 0 && b.standardButton == button)
            return b.input;
    }
    return -1;
}

const PadButtonPlace* padButtons(int& count) {
    count = ButtonCount;
    return buttons;
}

} // namespace port
