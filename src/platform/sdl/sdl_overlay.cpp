// sdl_overlay.cpp — the overlay as a texture, uploaded only when its pixels changed.
#include "platform/sdl/sdl_overlay.h"

#include "platform/port/overlay.h"

namespace {

struct OverlayTexture {
    SDL_Renderer* owner;
    SDL_Texture* texture;
    uint32_t serial;
    bool filled;
};

OverlayTexture shown;

} // namespace

namespace sdl {

void drawOverlay(SDL_Renderer* renderer, const SDL_Rect& rect) {
    uint32_t serial = 0;
    const uint8_t* pixels = port::overlayPixels(serial);
    if (!pixels)
        return;
    if (shown.owner != renderer || !shown.texture) {
        shown = OverlayTexture{renderer, nullptr, 0, false};
        shown.texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                              port::OverlayWidth, port::OverlayHeight);
        if (!shown.texture)
            return;
        SDL_SetTextureBlendMode(shown.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(shown.texture, SDL_ScaleModeLinear);
    }
    if (!shown.filled || shown.serial != serial) {
        SDL_UpdateTexture(shown.texture, nullptr, pixels, port::OverlayWidth * 4);
        shown.serial = serial;
        shown.filled = true;
    }
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderCopy(renderer, shown.texture, nullptr, &rect);
}

void overlayRefill() {
    shown.filled = false;
}

void overlayForget() {
    // The texture went with its renderer (SDL destroys a renderer's textures with it), or holds
    // nothing any more: a new one is made at the next draw.
    shown = OverlayTexture{};
}

} // namespace sdl
