// settings_store.h — where the settings are kept, as a small interface: the ini file on
// desktops (settings_file.h), localStorage in the page. The model and its text are the port's
// (settings_model.h, settings_text.h); a store only keeps them.
#pragma once

#include "platform/port/settings_model.h"

namespace port {

struct SettingsStore {
    // The settings kept (the defaults when none are, or what is kept cannot be read).
    Settings (*load)();
    // Keeps settings; returns what is kept now (a store shared by two games may bring in the
    // other's changes).
    Settings (*save)(const Settings& settings);
};

} // namespace port
