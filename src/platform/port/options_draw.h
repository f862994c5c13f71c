// options_draw.h — the options screen's picture, drawn from what it shows and the settings.
#pragma once

#include "platform/port/canvas.h"
#include "platform/port/options_view.h"

namespace port {

void drawOptionsPicture(Canvas& canvas, const OptionsView& view, const Settings& settings);

} // namespace port
