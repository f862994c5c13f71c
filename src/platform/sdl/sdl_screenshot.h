// sdl_screenshot.h — screenshots of the picture the window shows.
#pragma once

#include <cstddef>

#include "platform/pc/machine.h"

namespace sdl {

// Writes FOLDER/STEM.png, the 320 x 200 picture as palette indices with the DAC's 256 colours
// (panning applied, as presented), and FOLDER/STEM-1280x960.png, the same at 4:3. Makes the
// folder. Each file is whole or absent: returns false, with neither file left, when one cannot be
// written.
bool writeScreenshot(const pc::VideoState& video, const char* folder, const char* stem);

// Where screenshots go: $XDG_PICTURES_DIR/shiftfight (from the environment or the player's
// user-dirs.dirs), else the data folder's screenshots/. Empty when there is nowhere.
void screenshotFolder(char* folder, size_t size);

// Saves a screenshot named by the local time into screenshotFolder(); name gets the file's
// name (or the reason it failed).
bool takeScreenshot(const pc::VideoState& video, char* name, size_t size);

} // namespace sdl
