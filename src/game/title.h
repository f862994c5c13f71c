// title.h — from the title's opening through the scroll and the menu to the chosen opponent's
// introduction, which ends with the opponent's fight scene loaded and the tune stopped.
#pragma once

void runTitle();
// The menu alone: returns with gameState.menuChoice naming the chosen opponent, or ends the
// program on Esc.
void runMenu();
