// pad.h — game controllers in one neutral vocabulary: the inputs of settings_model.h (PadInput:
// the buttons, the triggers, the left stick's four directions) and four axes. Each backend
// turns its host's pad events into these (SDL's game controller, the browser's Gamepad API in
// its standard mapping, through the one table of pad_table.h), and the port presses the keys
// the settings map them to.
#pragma once

#include <cstdint>

#include "platform/port/settings_model.h"

namespace port {

enum class PadAxis : uint8_t { LeftX, LeftY, LeftTrigger, RightTrigger };

// A button went down or up.
void padButton(int id, PadInput input, bool down);
// An axis moved: -32768 to 32767 (a stick: right and down positive; a trigger: 0 at rest).
void padAxis(int id, PadAxis axis, int value);

// What the port knows of the pads, for the notice and the close.
void padsPlugged(int id);
void padsUnplugged(int id);
void padsRepeat();
void padsReset();
// A replay: pads send nothing.
void padsReplaying(bool replaying);

} // namespace port
