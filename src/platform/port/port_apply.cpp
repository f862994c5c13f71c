// port_apply.cpp — settings changes applied.
#include "platform/port/port_apply.h"

#include "platform/port/overlay.h"
#include "platform/port/port_state.h"
#include "platform/port/volume.h"

namespace port {

// Brings a changed set of settings into effect by comparing it with the one in use, calling the
// backend only for what differs. The old settings are copied first because settings() refers to
// the shared record, which changeSettings overwrites before the training comparison.
void applySettings(const Settings& next) {
    Settings before = settings();
    if (next.fullscreen != before.fullscreen && backend().setFullscreen)
        backend().setFullscreen(next.fullscreen);
    if (next.picture != before.picture && backend().setPictureMode)
        backend().setPictureMode(next.picture);
    if (next.vgaLook != before.vgaLook && backend().setVgaLook)
        backend().setVgaLook(next.vgaLook);
    setVolume(next.volume, next.mute);
    changeSettings(next);
    // A new level alone also gets here, with the on/off value unchanged.
    if (next.training != before.training || next.trainingLevel != before.trainingLevel)
        overlaySetTraining(next.training);
    overlayChanged();
}

void applyOpened() {
    setVolume(settings().volume, settings().mute);
    if (settings().training)
        overlaySetTraining(true);
}

} // namespace port
