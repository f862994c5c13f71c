// sdl_display.h — the picture in the window: sharp 4:3, integer-only 4:3 or square pixels, with
// the port's overlay (the pause, the training display, messages) composed over it.
//
// With an accelerated renderer the picture goes up as a texture and the renderer scales it. With
// none (or SDL_RENDER_DRIVER=software) the window is drawn without a renderer: the picture is
// scaled on the CPU straight into the window's surface, the same pixels SDL's software renderer
// made of it, and only the rows that changed since the last picture are drawn and sent.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/pc/machine.h"
#include "platform/port/settings_model.h"

namespace sdl {

// After the window exists. False (with the reason on stderr) when it cannot be drawn into.
bool displayOpen(SDL_Window* window);
void displayClose();
// The picture mode; the next draw shows it.
void displaySetMode(port::PictureMode mode);
port::PictureMode displayMode();
// The VGA monitor look (port/vga_look.h) over the picture, or not; the next draw shows it.
void displaySetLook(bool on);
// The picture the display shows now: drawn, no more of it than what changed, and shown.
void displayPicture(const pc::VideoState& video);
// The whole window drawn again: exposed, resized, the mode changed, something over it came or
// went.
void displayRedraw();
// A window point (a mouse's, in the window's coordinates) as a point of the overlay laid over the
// picture's box (640 x 400 over it; outside the box it falls outside that range).
bool displayOverlayPoint(int x, int y, int& overlayX, int& overlayY);
// The renderer lost what its textures held (a device reset): they are filled again, and drawn.
void displayTexturesLost();

} // namespace sdl
