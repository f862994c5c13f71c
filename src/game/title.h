// title.h — from the title's opening through the scroll and the menu to the chosen opponent's
// introduction, which ends with the opponent's fight scene loaded and the tune stopped.
#pragma once

#include <cstdint>

// The menu's highlight sequences in start1.slf, for entries 0 to 3 (3 is the information entry),
// and the introductions in start2.slf of opponents 0 to 2.
extern const int16_t menuSequences[4];
extern const int16_t introSequences[3];

void runTitle();
// The menu alone: returns with gameState.menuChoice naming the chosen opponent, or ends the
// program on Esc.
void runMenu();
