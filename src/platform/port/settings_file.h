// settings_file.h — the settings store of desktops: shiftfight.ini, in
// $XDG_CONFIG_HOME/shiftfight/ (~/.config/shiftfight/shiftfight.ini), read when the window
// opens and written whenever a setting changes. The record and its text are settings_model.h
// and settings_text.h; the port reaches the file through settings_store.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/port/settings_model.h"
#include "platform/port/settings_store.h"
#include "platform/port/settings_text.h"

namespace port {

// The store, for the port (SettingsStore::load reads the file once; save is saveSettingsFile).
const SettingsStore& settingsFile();

// The settings as the file store holds them.
Settings& fileSettings();

// Reads the file (once; later calls do nothing). A missing file means the defaults. A malformed
// one is reported on standard error, kept beside as shiftfight.ini.bad and replaced by the
// defaults, so it is reported only once. One that is not a regular file (a FIFO, a folder, a
// device) is never waited on: it is reported, the defaults are used and nothing is saved over it.
void loadSettingsFile();
// Writes what changed since the file was read or written last, if anything did: under a lock
// (shiftfight.ini.lock beside it), into the file as another game may have left it meanwhile, so
// neither game's change is lost. A failed write is reported on standard error once and otherwise
// ignored.
void saveSettingsFile();

// For tests: forget what was read, and read from and write to this file instead.
void useSettingsFile(const char* path);

} // namespace port
