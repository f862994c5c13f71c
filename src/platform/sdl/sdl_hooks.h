// sdl_hooks.h — the window's own features (game controllers, settings, screenshots, the pause,
// the training display, notices in the title), as the few calls the window's event loop makes. None
// of them reaches into the game: they see the machine (its video state and key path) and the
// window.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace sdl {

// After the window exists: reads the settings and applies fullscreen, starts the
// game controllers. Returns the picture mode kept in the settings (0 sharp, 1 integer, 2 square).
int featuresOpen(SDL_Window* window);
void featuresClose();
// Every host event comes here first. Returns true when a feature took it (a pad event, F12 or
// Print Screen, Pause, F9, any key during a pause); the window then does nothing more with it.
bool featureEvent(const SDL_Event& e);
// After each pump of host events: repeats of held pad keys, notices in the title coming and going.
void featuresPoll();
// The player changed the picture mode (0 sharp, 1 integer, 2 square) or fullscreen: kept.
void noteWindowSettings(int pictureMode, bool fullscreen);

// Asks the window to draw itself again (an expose event), for what it draws over the picture.
void redrawWindow();
// Shows text in the window's title for a few seconds.
void showNotice(const char* text);

} // namespace sdl
