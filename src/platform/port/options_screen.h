// options_screen.h — the options screen: every setting in the game itself, over a dimmed picture
// while the game's clock is held (as the pause holds it). It opens by the options key (F1), a
// pad's Start and Back together, the page's gear button, and from the pause. Keys, pad buttons,
// a mouse and touch all reach every entry: a key or button moves and changes, a pointer's press
// chooses what it is on. A change is applied at once and kept in the settings.
//
// Binding: choosing a binding's cell waits for the key (or pad input) to put there; a key that is
// another action's is shown with that action and refused, unless the player asks for the two to
// be swapped; Esc gives the choice up, Backspace or Delete empties the cell.
#pragma once

#include <cstdint>

#include "platform/port/options_view.h"
#include "platform/port/settings_model.h"

namespace port {

bool optionsOpen();
void openOptions();
void closeOptions();

// Keys while the screen is open, by place (a HID usage).
void optionsKey(uint8_t usage, bool down, bool repeat);
// A pad's input while it is open.
void optionsPad(PadInput input, bool down);
// A pointer (mouse or touch) pressed or let go at a place of the overlay (640 x 400).
void optionsPointer(int x, int y, bool down);

// What the screen shows now (options_view.h).
OptionsView optionsView();

} // namespace port
