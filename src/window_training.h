// window_training.h — the window program's side of the training display (F9): it reads the
// game's state for the window, which knows nothing of the game.
#pragma once

// Registers the reader with the window backend. Call before the game starts.
void registerTrainingView();
