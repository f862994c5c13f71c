// sdl_settings.h — the window's settings that persist: the picture mode, fullscreen, the pause
// when the window loses the keyboard, and the game controller's mapping. They live in
// $XDG_CONFIG_HOME/shiftfight/shiftfight.ini (~/.config/shiftfight/shiftfight.ini), are read
// when the window opens and written whenever one changes. The record and its text are the
// port's own (settings_model.h, settings_text.h); the window names them as its own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/port/settings_model.h"
#include "platform/port/settings_text.h"

namespace sdl {

using namespace port; // the settings' names are the window's own

// The settings in use.
Settings& settings();

// Reads the file (once; later calls do nothing). A missing file means the defaults. A malformed
// one is reported on standard error, kept beside as shiftfight.ini.bad and replaced by the
// defaults, so it is reported only once. One that is not a regular file (a FIFO, a folder, a
// device) is never waited on: it is reported, the defaults are used and nothing is saved over it.
void loadSettings();
// Writes what changed since the file was read or written last, if anything did: under a lock
// (shiftfight.ini.lock beside it), into the file as another game may have left it meanwhile, so
// neither game's change is lost. A failed write is reported on standard error once and otherwise
// ignored.
void saveSettings();

// For tests: forget what was read, and read from and write to this file instead.
void useSettingsFile(const char* path);

} // namespace sdl
