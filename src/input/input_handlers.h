// input_handlers.h — the fight's own keyboard and tick handlers.
//
// During a fight the game does not read the key buffer. keyboardHandler hooks the keyboard
// interrupt and keeps one held-or-not flag per watched key; inputTickHandler hooks the user timer
// tick and counts ticks in frameTicks, which paces the fight at one frame per tick. Both are
// installed together just before a fight and removed together right after it.
#pragma once

#include <cstdint>

// Indices into KeyState::flags.
enum KeyIndex : int {
    KeyLeft,
    KeyRight,
    KeyUp,
    KeyDown,
    KeySpace,
    KeyLeftShift,
    KeyRightShift,
    KeyAlt,
    KeyEsc,
    KeyFlagCount
};

// Nine 16-bit flags, each 0 (not held) or 1 (held). Esc is latched: nothing ever clears it but
// the game.
struct KeyState {
    uint16_t flags[KeyFlagCount];
};

// The table the handler searches, first match counts: nine make codes, then the break codes of
// the first eight keys (Esc has none).
extern const uint8_t keyScanCodes[17];

// Ticks counted since the fight loop last cleared it; 16 bits, wrapping. Installing and removing
// the handlers does not reset it.
extern uint16_t frameTicks;

void keyboardHandler();
void inputTickHandler();
// Saves the handlers of interrupts 09h and 1Ch and puts ours in their place. Installing twice
// without a removal in between is refused (the tick chain would lead back into itself).
void installInputHandlers(KeyState* keys);
// Puts the two saved handlers back; does nothing when ours are not installed.
void removeInputHandlers();
bool inputHandlersInstalled();
