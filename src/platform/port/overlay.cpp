// overlay.cpp — the pause and short messages, and the overlay they are drawn into with the
// training display (training.cpp).
//
// A message (a high score that could not be saved) is a line in a dark band across the bottom of
// the picture, for a few seconds of wall time; the game's picture goes on beneath it.
#include "platform/port/overlay.h"

#include <cstdio>
#include <cstring>

#include "platform/port/bindings.h"
#include "platform/port/port_state.h"
#include "platform/port/training.h"

namespace {

using port::Action;
using port::Colour;

struct Overlay {
    port::Canvas canvas;
    bool dirty;
    uint32_t serial;
    bool training;
    bool paused;
    void (*options)(port::Canvas& canvas); // draws the options screen while it is open
    char message[160];
    uint64_t messageUntil; // wall millis when the message goes; 0 when none shows
};

Overlay* overlay = new Overlay{}; // lives for the program; too large for a stack

bool messageShown() {
    return overlay->messageUntil != 0 && port::wallMillis() < overlay->messageUntil;
}

} // namespace

namespace port {

void drawPausePicture(Canvas& canvas) {
    const int w = OverlayWidth, h = OverlayHeight;
    fillBox(canvas, 0, 0, w, h, {0, 0, 0, 150});
    int big = h / 60 > 1 ? h / 60 : 1;
    int small = big / 3 > 1 ? big / 3 : 1;
    const char* word = "PAUSED";
    const char* hint = "ANY KEY OR PAD BUTTON GOES ON";
    int x = (w - textWidth(word, big)) / 2;
    int y = h / 2 - GlyphHeight * big;
    // A shadow, as the game's own titles have.
    drawText(canvas, x + big / 2 + 1, y + big / 2 + 1, big, word, {40, 24, 0, 255});
    drawText(canvas, x, y, big, word, {252, 200, 64, 255});
    int hintY = y + (GlyphHeight + 4) * big;
    drawText(canvas, (w - textWidth(hint, small)) / 2, hintY, small, hint, {220, 220, 232, 255});
    // The port's help line: how to reach the options, and the player's own keys.
    char keys[40], line[200];
    actionKeysLabel(settings(), Action::Options, keys, sizeof keys);
    std::snprintf(line, sizeof line, "%s OR START+BACK: OPTIONS", keys);
    int bx = 0, by = 0, bw = 0, bh = 0;
    pauseOptionsButton(bx, by, bw, bh);
    int lineY = by + small * 3;
    fillBox(canvas, bx, by, bw, bh, {40, 48, 96, 200});
    drawText(canvas, (w - textWidth(line, small)) / 2, lineY, small, line, {170, 200, 250, 255});
    bindingsHelp(settings(), line, sizeof line);
    if (line[0]) {
        drawText(canvas, (w - textWidth(line, small)) / 2, lineY + (GlyphHeight + 4) * small, small,
                 line, {170, 200, 250, 255});
    }
}

void pauseOptionsButton(int& x, int& y, int& w, int& h) {
    int big = OverlayHeight / 60 > 1 ? OverlayHeight / 60 : 1;
    int small = big / 3 > 1 ? big / 3 : 1;
    char keys[40], line[80];
    actionKeysLabel(settings(), Action::Options, keys, sizeof keys);
    std::snprintf(line, sizeof line, "%s OR START+BACK: OPTIONS", keys);
    w = textWidth(line, small) + 12 * small;
    h = (GlyphHeight + 6) * small;
    x = (OverlayWidth - w) / 2;
    y = OverlayHeight / 2 - GlyphHeight * big + (GlyphHeight + 4) * big + (GlyphHeight + 6) * small;
}

void drawMessagePicture(Canvas& canvas, const char* text) {
    const int w = OverlayWidth, h = OverlayHeight;
    // As large as a tenth of the picture's height allows, and never wider than the picture.
    int width = textWidth(text, 1) + 8;
    int s = h / 150;
    if (s * width > w)
        s = w / width;
    if (s < 1)
        s = 1;
    int bandH = (GlyphHeight + 6) * s;
    int y = h - bandH - 4 * s;
    fillBox(canvas, 0, y, w, bandH, {40, 0, 0, 200});
    int x = (w - textWidth(text, s)) / 2;
    drawText(canvas, x < 0 ? 0 : x, y + 3 * s, s, text, {255, 236, 160, 255});
}

bool overlayShown() {
    return overlay->training || overlay->paused || overlay->options || messageShown();
}

const uint8_t* overlayPixels(uint32_t& serial) {
    if (!overlayShown())
        return nullptr;
    if (overlay->dirty || overlay->training) {
        // The training display follows every fight frame: drawn each time it is asked for.
        std::memset(overlay->canvas.rgba, 0, sizeof overlay->canvas.rgba);
        if (overlay->training)
            drawTrainingPicture(overlay->canvas);
        if (messageShown())
            drawMessagePicture(overlay->canvas, overlay->message);
        if (overlay->options) {
            overlay->options(overlay->canvas);
        } else if (overlay->paused) {
            drawPausePicture(overlay->canvas);
        }
        overlay->dirty = false;
        ++overlay->serial;
    }
    serial = overlay->serial;
    return overlay->canvas.rgba;
}

void overlayChanged() {
    overlay->dirty = true;
    if (backend().redraw)
        backend().redraw();
}

void overlayShowPause(bool on) {
    overlay->paused = on;
    overlayChanged();
}

void toggleTraining() {
    overlaySetTraining(!overlay->training);
}

void overlaySetTraining(bool on) {
    overlay->training = on;
    if (on)
        trainingListen();
    overlayChanged();
}

void overlayShowOptions(void (*draw)(Canvas& canvas)) {
    overlay->options = draw;
    overlayChanged();
}

void setMessage(const char* text, uint64_t untilMillis) {
    std::snprintf(overlay->message, sizeof overlay->message, "%s", text);
    overlay->messageUntil = untilMillis;
    overlayChanged();
}

bool messageEnded() {
    if (overlay->messageUntil == 0 || wallMillis() < overlay->messageUntil)
        return false;
    overlay->messageUntil = 0;
    overlay->dirty = true;
    return true;
}

void clearOverlay() {
    overlay->messageUntil = 0;
    overlay->training = false;
    overlay->paused = false;
    overlay->options = nullptr;
    overlay->dirty = true;
}

} // namespace port
