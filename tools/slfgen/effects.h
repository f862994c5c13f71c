// effects.h — small pictures shared by the scenes: hit and block sparks, ground shadows and
// dark text panels.
#pragma once

#include <string>

#include "canvas.h"

namespace gen {

Canvas hitSpark(int radius, uint32_t seed); // a hot burst where a blow lands
Canvas blockSpark(int radius);              // a cool flash where a blow is stopped
Canvas readyFlash(int radius); // the gold star on the hero's fists: his guard is over, strike
Canvas groundShadow(int width, uint8_t colour); // a dithered ellipse
// A panel of 50 % dithered dark with a light rim, holding centred lines of text.
Canvas textPanel(int w, int h, uint8_t rim);

} // namespace gen

namespace gen {
// A framed board: a bevelled rim of the given ramp around a dark stone fill.
Canvas framedPanel(int w, int h, Ramp rim);
// The game's name in large shaded letters.
Canvas logo();
} // namespace gen
