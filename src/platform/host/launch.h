// launch.h — what the window program does before the game starts: its own options, and the
// folder the game runs in.
#pragma once

namespace host {

// Answers --help and --version, and chooses the folder the game reads its scene files from:
// the current folder when it holds all six, else (for an installed game) the player's data
// folder, where the scene files installed beside the program are put on the first start and
// after an update, keeping saved high scores. Names a missing scene file on standard error.
// Returns -1 to go on and play, or the exit status to end with at once.
int launch(int argc, char** argv);

// The player's data folder: $XDG_DATA_HOME/shiftfight, or ~/.local/share/shiftfight. Empty when
// neither can be found.
const char* dataFolder();

} // namespace host
