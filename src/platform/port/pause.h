// pause.h — the pause: the Pause key, the keyboard going elsewhere or a hidden page holds the
// game's clock and the sound; any key or pad button goes on.
#pragma once

#include <cstdint>

namespace port {

bool paused();
void pauseGame();
void resumeGame();

// The way every key byte for the game goes (keyboard, pads, the focus-loss overrun): while
// paused, make codes are dropped (no key goes down during a pause) and the others are kept to
// be delivered on resuming, in order, so keys let go during the pause arrive as breaks then.
// Returns true when the byte was held back.
bool pauseHoldsByte(uint8_t byte, bool afterPrefix);

} // namespace port
