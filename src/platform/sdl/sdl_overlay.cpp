// sdl_overlay.cpp — the pause, the training display and short messages, drawn over the picture.
//
// A message (a high score that could not be saved) is a line in a dark band across the bottom of
// the picture, for a few seconds of wall time; the game's picture goes on beneath it.
//
// The training display is a panel at the top left of the picture: the three fight keys as
// icons (lit while the game holds them), the move playing with its frame and the frames left,
// the move rule the last frame matched, both energies and the fight's frame count. Lettering is
// scaled with the picture, so it stays as sharp and as large relative to it at any window size.
#include "platform/sdl/sdl_overlay.h"

#include <cstdio>

#include "platform/sdl/sdl_font.h"
#include "platform/sdl/sdl_pause.h"
#include "platform/sdl/sdl_training.h"

namespace {

struct Overlay {
    sdl::TrainingProvider provider;
    bool training;
    bool started;
    char message[160];
    uint64_t messageUntil; // SDL_GetTicks64 when the message goes; 0 when none shows
};

Overlay overlay;

void fill(SDL_Renderer* r, int x, int y, int w, int h, uint8_t red, uint8_t green, uint8_t blue,
          uint8_t alpha) {
    SDL_SetRenderDrawColor(r, red, green, blue, alpha);
    SDL_Rect box{x, y, w, h};
    SDL_RenderFillRect(r, &box);
}

void drawPause(SDL_Renderer* r, const SDL_Rect& rect) {
    fill(r, rect.x, rect.y, rect.w, rect.h, 0, 0, 0, 150);
    int big = rect.h / 60 > 1 ? rect.h / 60 : 1;
    int small = big / 3 > 1 ? big / 3 : 1;
    const char* word = "PAUSED";
    const char* hint = "ANY KEY OR PAD BUTTON GOES ON";
    int x = rect.x + (rect.w - sdl::textWidth(word, big)) / 2;
    int y = rect.y + rect.h / 2 - sdl::GlyphHeight * big;
    SDL_SetRenderDrawColor(r, 40, 24, 0, 255); // a shadow, as the game's own titles have
    sdl::drawText(r, x + big / 2 + 1, y + big / 2 + 1, big, word);
    SDL_SetRenderDrawColor(r, 252, 200, 64, 255);
    sdl::drawText(r, x, y, big, word);
    SDL_SetRenderDrawColor(r, 220, 220, 232, 255);
    sdl::drawText(r, rect.x + (rect.w - sdl::textWidth(hint, small)) / 2,
                  y + (sdl::GlyphHeight + 4) * big, small, hint);
}

// A key icon: a key cap, lit while held.
void drawKey(SDL_Renderer* r, int x, int y, int scale, const char* label, bool held) {
    int w = sdl::textWidth(label, scale) + 6 * scale, h = (sdl::GlyphHeight + 4) * scale;
    if (held) {
        fill(r, x, y, w, h, 252, 200, 64, 255);
    } else {
        fill(r, x, y, w, h, 70, 76, 100, 255);
    }
    fill(r, x + scale, y + scale, w - 2 * scale, h - 3 * scale, held ? 255 : 96, held ? 228 : 104,
         held ? 140 : 136, 255);
    if (held) {
        SDL_SetRenderDrawColor(r, 40, 24, 0, 255);
    } else {
        SDL_SetRenderDrawColor(r, 200, 204, 220, 255);
    }
    sdl::drawText(r, x + 3 * scale, y + scale + scale / 2, scale, label);
}

void drawTraining(SDL_Renderer* r, const SDL_Rect& rect) {
    sdl::TrainingView v{};
    v.sequence = v.rule = -1;
    if (overlay.provider.read)
        overlay.provider.read(v);
    // About 330 window pixels a font pixel: five lines fill the fight's top panel (33 rows),
    // whose left part holds nothing, so the fighters stay in view.
    int s = rect.h / 330 > 1 ? rect.h / 330 : 1;
    int line = (sdl::GlyphHeight + 4) * s;
    int lines = v.inFight ? 5 : 1;
    int panelH = lines * line + (v.inFight ? 5 : 4) * s; // the key row is a pixel taller
    int panelW = sdl::textWidth("RULE 00  ", s) + sdl::textWidth(v.ruleText, s) + 8 * s;
    int minW = sdl::textWidth("ENERGY  YOU 00  OPPONENT 00", s) + 8 * s;
    if (panelW < minW || v.rule < 0)
        panelW = minW;
    if (panelW > rect.w)
        panelW = rect.w;
    int panelY = rect.y;
    fill(r, rect.x, panelY, panelW, panelH, 8, 10, 24, 210);
    int x = rect.x + 4 * s, y = panelY + 3 * s;
    SDL_SetRenderDrawColor(r, 252, 200, 64, 255);
    if (!v.inFight) {
        sdl::drawText(r, x, y, s, "TRAINING: NO FIGHT RUNS");
        return;
    }
    char text[128];
    std::snprintf(text, sizeof text, "TRAINING  FRAME %u", v.frame);
    sdl::drawText(r, x, y, s, text);
    y += line;
    SDL_SetRenderDrawColor(r, 200, 204, 220, 255);
    sdl::drawText(r, x, y + s, s, "KEYS");
    int kx = x + sdl::textWidth("KEYS  ", s);
    drawKey(r, kx, y - s, s, "LSHIFT", v.leftShift);
    kx += sdl::textWidth("LSHIFT", s) + 9 * s;
    drawKey(r, kx, y - s, s, "SPACE", v.space);
    kx += sdl::textWidth("SPACE", s) + 9 * s;
    drawKey(r, kx, y - s, s, "RSHIFT", v.rightShift);
    y += line + s;
    SDL_SetRenderDrawColor(r, 200, 204, 220, 255);
    if (v.sequence >= 0) {
        int left = v.sequenceFrames - v.sequenceFrame;
        std::snprintf(text, sizeof text, "MOVE  SEQ %d  FRAME %d/%d  LEFT %d", v.sequence,
                      v.sequenceFrame, v.sequenceFrames, left < 0 ? 0 : left);
    } else {
        std::snprintf(text, sizeof text, "MOVE  NONE");
    }
    sdl::drawText(r, x, y, s, text);
    y += line;
    if (v.rule >= 0) {
        std::snprintf(text, sizeof text, "RULE %d  %s", v.rule, v.ruleText);
    } else {
        std::snprintf(text, sizeof text, "RULE  NONE");
    }
    sdl::drawText(r, x, y, s, text);
    y += line;
    std::snprintf(text, sizeof text, "ENERGY  YOU %d  OPPONENT %d", v.playerEnergy,
                  v.opponentEnergy);
    sdl::drawText(r, x, y, s, text);
}

bool messageShown() {
    return overlay.messageUntil != 0 && SDL_GetTicks64() < overlay.messageUntil;
}

void drawMessage(SDL_Renderer* r, const SDL_Rect& rect) {
    // As large as a tenth of the picture's height allows, and never wider than the picture.
    int width = sdl::textWidth(overlay.message, 1) + 8;
    int s = rect.h / 150;
    if (s * width > rect.w)
        s = rect.w / width;
    if (s < 1)
        s = 1;
    int bandH = (sdl::GlyphHeight + 6) * s;
    int y = rect.y + rect.h - bandH - 4 * s;
    fill(r, rect.x, y, rect.w, bandH, 40, 0, 0, 200);
    int x = rect.x + (rect.w - sdl::textWidth(overlay.message, s)) / 2;
    SDL_SetRenderDrawColor(r, 255, 236, 160, 255);
    sdl::drawText(r, x < rect.x ? rect.x : x, y + 3 * s, s, overlay.message);
}

} // namespace

namespace sdl {

void showMessage(const char* text, uint32_t millis) {
    std::snprintf(overlay.message, sizeof overlay.message, "%s", text);
    overlay.messageUntil = SDL_GetTicks64() + millis;
}

void clearMessage() {
    overlay.messageUntil = 0;
}

bool messageEnded() {
    if (overlay.messageUntil == 0 || SDL_GetTicks64() < overlay.messageUntil)
        return false;
    overlay.messageUntil = 0;
    return true;
}

void setTrainingProvider(const TrainingProvider& provider) {
    overlay.provider = provider;
    overlay.started = false;
}

void toggleTraining() {
    overlay.training = !overlay.training;
    if (overlay.training && !overlay.started && overlay.provider.start) {
        overlay.provider.start();
        overlay.started = true;
    }
}

bool trainingShown() {
    return overlay.training;
}

bool overlaysShown() {
    return overlay.training || paused() || messageShown();
}

void drawOverlays(SDL_Renderer* renderer, const SDL_Rect& rect) {
    if (!overlaysShown())
        return;
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    if (overlay.training)
        drawTraining(renderer, rect);
    if (messageShown())
        drawMessage(renderer, rect);
    if (paused())
        drawPause(renderer, rect);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
}

} // namespace sdl
