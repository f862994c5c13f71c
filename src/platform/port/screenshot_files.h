// screenshot_files.h — screenshots kept as files (the window's way): FOLDER/STEM.png and
// FOLDER/STEM-1280x960.png, each whole or absent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace port {

// Writes the two PNGs' bytes into FOLDER/STEM.png and FOLDER/STEM-1280x960.png, making the
// folder. Returns false, with neither file left, when one cannot be written.
bool writeScreenshotFiles(const std::vector<uint8_t>& small, const std::vector<uint8_t>& big,
                          const char* folder, const char* stem);
// Where screenshots go: $XDG_PICTURES_DIR/shiftfight (from the environment or the player's
// user-dirs.dirs), else dataFolder's screenshots/. Empty when there is nowhere.
void screenshotFolder(char* folder, size_t size, const char* dataFolder);

// Saves a screenshot named by the local time into screenshotFolder(); what gets "saved NAME"
// or "no screenshot: WHY".
bool saveScreenshotFiles(const std::vector<uint8_t>& small, const std::vector<uint8_t>& big,
                         const char* dataFolder, char* what, size_t size);

} // namespace port
