// port_actions.cpp — the port's actions.
#include "platform/port/port_actions.h"

#include "platform/port/options_screen.h"
#include "platform/port/overlay.h"
#include "platform/port/pause.h"
#include "platform/port/port_apply.h"
#include "platform/port/port_state.h"
#include "platform/port/screenshot.h"

namespace port {

// Carries out the port's actions for whoever asks, starting from the settings in use. Toggles
// change a copy of the settings and pass it to applySettings, which compares it with the old ones.
// Fullscreen goes its own way: the backend's answer, when it has one, outranks the setting, and
// the backend is called even if the setting already agrees.
bool fullscreenNow() {
    return backend().fullscreen ? backend().fullscreen() : settings().fullscreen;
}

void setFullscreen(bool on) {
    if (backend().setFullscreen)
        backend().setFullscreen(on);
    Settings s = settings();
    s.fullscreen = on;
    changeSettings(s);
}

void doPortAction(Action action) {
    Settings s = settings();
    switch (action) {
    case Action::Options:
        if (optionsOpen()) {
            closeOptions();
        } else {
            openOptions();
        }
        return;
    case Action::Pause:
        pauseGame();
        return;
    case Action::Training:
        s.training = !s.training;
        applySettings(s);
        return;
    case Action::PictureMode:
        // Wraps round: from the last mode, Count - 1, the sum is Count and the remainder 0, the
        // first mode.
        s.picture = PictureMode((int(s.picture) + 1) % int(PictureMode::Count));
        applySettings(s);
        return;
    case Action::VgaLook:
        s.vgaLook = !s.vgaLook;
        applySettings(s);
        return;
    case Action::Fullscreen:
        setFullscreen(!fullscreenNow());
        return;
    case Action::Screenshot:
        takeScreenshot();
        return;
    default:
        return;
    }
}

} // namespace port
