// overlay.h — what goes over the game's picture: the pause (a dimmed picture and the word
// PAUSED), the training display (F9) and short messages to the player, drawn by the port alone
// into one overlay that each backend composes over the picture (the window's texture or surface,
// the page's canvas). The game's screen memory is never touched, so screenshots show the game's
// picture alone.
//
// The overlay is 640 x 400 RGBA pixels, straight (not premultiplied) alpha, bytes in the order
// R, G, B, A: twice the picture each way, so its lettering stays sharp over a picture scaled to
// any window, and drawn stretched over the whole picture's box. Transparent where nothing is.
#pragma once

#include <cstdint>

#include "platform/port/canvas.h"
#include "platform/port/glyph_font.h"

namespace port {

// Whether anything is over the picture now.
bool overlayShown();
// The overlay as it is now (drawn again when something in it changed), or nullptr when nothing
// is over the picture. serial changes whenever the pixels do, so a backend uploads only then.
const uint8_t* overlayPixels(uint32_t& serial);

// Something over the picture came, went or changed: drawn again, and the backend asked to
// compose (Backend::redraw).
void overlayChanged();

// The pause began or ended (pause.cpp tells): the dimmed picture and the word PAUSED.
void overlayShowPause(bool on);
// F9: the training display on or off.
void toggleTraining();
void overlaySetTraining(bool on);
// The options screen (options_screen.h) over everything, drawn by draw; nullptr when it closes.
void overlayShowOptions(void (*draw)(Canvas& canvas));
// The message line over the bottom of the picture, until the wall clock reaches untilMillis.
void setMessage(const char* text, uint64_t untilMillis);
// True once when the message's time has run out (then the backend composes again without it).
bool messageEnded();
void clearOverlay();

// Where the pause picture's options line sits (a pointer's press there opens the options).
void pauseOptionsButton(int& x, int& y, int& w, int& h);

// The pictures themselves, for the tests: each drawn over a cleared canvas.
void drawPausePicture(Canvas& canvas);
void drawMessagePicture(Canvas& canvas, const char* text);

} // namespace port
