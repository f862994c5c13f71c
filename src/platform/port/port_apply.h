// port_apply.h — a change of settings made in the port (a port key, the options screen) applied
// at once: fullscreen, the picture mode and the VGA look through the backend, the volume, the
// training display, and kept in the store.
#pragma once

#include "platform/port/settings_model.h"

namespace port {

// Applies what differs from the settings in use, then keeps next as the settings.
void applySettings(const Settings& next);
// The settings the port opened with, applied once (the volume and the training display; the
// picture and fullscreen are port::open's).
void applyOpened();

} // namespace port
