// port_actions.h — what the port's own actions do (the options, pause, training display,
// picture mode, VGA look, fullscreen, screenshot), whether a key or a pad button asked.
#pragma once

#include "platform/port/settings_model.h"

namespace port {

// Does a port action (Action::Options and after); the game's actions are not done here.
void doPortAction(Action action);
// Fullscreen as the backend has it now (or as the settings say, when it cannot tell).
bool fullscreenNow();
// Fullscreen on or off, kept in the settings.
void setFullscreen(bool on);

} // namespace port
