// action_keys.h — the player's keys for the game's actions in a fight: a key bound to strike,
// guard or the effects sends the scan code the game reads for it (Left Shift, Space, Right
// Shift, Alt) whatever key it is, so a journal holds the same bytes whatever the bindings; a key
// that sends one of those codes by itself but is no longer bound to it sends nothing. With the
// guard a toggle, a press of guard sends its make and the next press its break.
#pragma once

#include <cstdint>

#include "platform/port/settings_model.h"

namespace port {

// A key went down or up in a fight (or goes up after one: what it pressed is let go). Returns
// true when the key is the actions' (sent or swallowed), false when it goes as itself.
bool actionKey(uint8_t usage, bool down, bool repeat);
// A pad's guard (its Space) went down or up: held, or toggled by the setting.
void padGuard(bool down);
// After each pump: a guard toggled on is forgotten once the fight is over.
void actionKeysPoll();
void actionKeysReset();

} // namespace port
