// hud.h — the fight's panel pictures: the two energy bars, the gap of a lost cell, the clock's
// digits and the clock's frame.
#pragma once

#include "canvas.h"

namespace gen {

constexpr int CellW = 8, CellH = 10; // the gap picture; the bars' cell pitch is 8 by 14

Canvas energyBar(Ramp gem); // 16 x 2 cells
Canvas cellGap();
Canvas clockDigits(); // 100 x 18, cells 10 wide
// 73 x 22, drawn at (247, 11): the colon, an hourglass and below the digits the two names
Canvas clockFrame(const char* opponent, Ramp opponentRamp);

} // namespace gen
