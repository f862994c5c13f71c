// options_view.h — what the options screen shows (options_screen.h): the entry chosen, whether
// it waits for a key or a pad button or asks about a conflict, and the line for the player. A
// plain record, for the screen's drawing (options_draw.h) and the tests.
#pragma once

#include "platform/port/bindings.h"

namespace port {

struct OptionsView {
    enum Mode : uint8_t { Browse, WaitKey, WaitPad, AskSwap } mode;
    int row, column;
    BindResult conflict; // AskSwap: whose the key is
    char note[96];       // a line for the player: the question, or why a key was refused
};
} // namespace port
