// program.h — the whole program: start-up, title, menu, fights, results, and the end. It sits at
// the top of the game flow: it calls the screens, and nothing in the game calls it.
#pragma once

// Returns the exit status; every way out, the window closing included, leaves the tune stopped
// and the handlers unhooked.
int runGame();
