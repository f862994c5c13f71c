// sdl_display.cpp — the picture in the window, drawn by an accelerated renderer or, when there
// is none, by the CPU into the window's surface.
//
// Sharp 4:3 blows the picture up by the least whole factors that reach the box (nearest) and
// shrinks that to the box (linear), so pixel edges stay crisp; integer-only 4:3 takes the largest
// whole multiple of 320 x 240 that fits (nearest); square pixels is sharp at 16:10.
//
// SDL's software renderer spent a whole frame's time on each picture: a blown-up texture, three
// full-size copies through scratch surfaces on its linear path (the texture's format is not the
// window's), and the window's surface itself sent through OpenGL when SDL finds it (on a
// display without a GPU, a software GL). Without a renderer the display scales the picture in one
// pass into the window's surface, which SDL then sends to the window system as it is, and draws
// and sends only the rows a changed picture row reaches. The pause and the training display are
// composed over it by a software renderer on that surface.
#include "platform/sdl/sdl_display.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/pc/picture.h"
#include "platform/platform.h"
#include "platform/port/overlay.h"
#include "platform/port/picture_scale.h"
#include "platform/port/vga_look.h"
#include "platform/sdl/sdl_overlay.h"
#include "platform/sdl/sdl_render_choice.h"

namespace {

using Mode = port::PictureMode;

constexpr int Width = platform::ScreenWidth;
constexpr int Height = platform::ScreenHeight;
// Bands of changed rows sent to the window separately; beyond these the rest go as one.
constexpr int MaxBands = 32;

struct Display {
    SDL_Window* window;
    Mode mode;
    bool look;                              // the VGA monitor look asked for
    uint32_t pixels[platform::ScreenBytes]; // the picture now
    // With a renderer.
    SDL_Renderer* renderer;
    SDL_Texture* picture;   // 320 x 200, nearest
    SDL_Texture* prescaled; // a whole multiple of the picture, linear
    int prescaleX, prescaleY;
    bool pictureFresh;   // the picture texture holds pixels
    bool prescaledValid; // the blown-up texture holds shown
    // The look with a renderer: its scan lines and mask multiplied over the picture, its glow
    // added over that.
    SDL_Texture* shade; // the box's size
    SDL_Texture* glow;  // VgaGlowWidth x VgaGlowHeight, linear
    bool shadeValid, glowFresh, shadeDoubles;
    // Without: the window's surface, as last drawn into.
    SDL_Surface* surface;
    int surfaceW, surfaceH;
    SDL_Renderer* overlay; // a software renderer on surface, for what goes over the picture
    bool planned;
    SDL_Rect box;
    bool overlaid;   // something was drawn over the last picture
    bool shownValid; // the surface shows shown in box
    port::ScalePlan plan;
    bool lookPlanned, lookDrawn;   // the look's plan is for box; the surface shows the look
    uint32_t row[port::MaxScaled]; // one output row, for a surface of another pixel format
    // What the blown-up texture or the surface shows now.
    uint32_t shown[platform::ScreenBytes];
};

Display d;
// The look's plan and kept lines for the surface (large: apart from the display's record).
port::VgaPlan lookPlan;
port::VgaLines lookLines;

// The largest num:den box that fits w x h.
void fitAspect(int w, int h, int num, int den, int& rw, int& rh) {
    rw = w;
    rh = w * den / num;
    if (rh > h) {
        rh = h;
        rw = h * num / den;
    }
}

// The rectangle the picture fills in an output of w x h pixels.
SDL_Rect targetRect(int w, int h) {
    int rw, rh;
    switch (d.mode) {
    case Mode::Integer43: {
        int k = w / 320 < h / 240 ? w / 320 : h / 240;
        if (k < 1)
            k = 1;
        rw = 320 * k;
        rh = 240 * k;
        break;
    }
    case Mode::Square:
        fitAspect(w, h, 320, 200, rw, rh);
        break;
    default:
        fitAspect(w, h, 4, 3, rw, rh);
        break;
    }
    return SDL_Rect{(w - rw) / 2, (h - rh) / 2, rw, rh};
}

bool rowChanged(int y) {
    return std::memcmp(d.pixels + y * Width, d.shown + y * Width, Width * 4) != 0;
}

// ---- With a renderer ----

// The changed rows of the picture blown up by whole factors on the CPU (each pixel a block), for
// the one linear step that follows: cheaper than a second render pass.
void fillPrescaled() {
    int first = Height, last = -1;
    for (int y = 0; y < Height; ++y) {
        if (!d.prescaledValid || rowChanged(y)) {
            first = first < y ? first : y;
            last = y;
        }
    }
    if (last < first)
        return;
    const int fx = d.prescaleX, fy = d.prescaleY;
    SDL_Rect band{0, first * fy, Width * fx, (last - first + 1) * fy};
    void* texels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(d.prescaled, &band, &texels, &pitch) != 0)
        return;
    for (int y = first; y <= last; ++y) {
        auto* out = static_cast<uint8_t*>(texels) + (y - first) * fy * pitch;
        auto* row = reinterpret_cast<uint32_t*>(out);
        const uint32_t* src = d.pixels + y * Width;
        for (int x = 0; x < Width; ++x) {
            for (int k = 0; k < fx; ++k)
                row[x * fx + k] = src[x];
        }
        for (int k = 1; k < fy; ++k)
            std::memcpy(out + k * pitch, row, size_t(Width * fx) * 4);
    }
    SDL_UnlockTexture(d.prescaled);
    std::memcpy(d.shown + first * Width, d.pixels + first * Width,
                size_t(last - first + 1) * Width * 4);
    d.prescaledValid = true;
}

void ensurePrescaled(int factorX, int factorY) {
    if (!d.prescaled || d.prescaleX != factorX || d.prescaleY != factorY) {
        if (d.prescaled)
            SDL_DestroyTexture(d.prescaled);
        d.prescaled =
            SDL_CreateTexture(d.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                              Width * factorX, Height * factorY);
        d.prescaleX = factorX;
        d.prescaleY = factorY;
        d.prescaledValid = false;
        if (!d.prescaled)
            return;
        SDL_SetTextureScaleMode(d.prescaled, SDL_ScaleModeLinear);
    }
    fillPrescaled();
}

// The shade texture for a box of w x h: the look's factor, halved, multiplied over the picture
// twice (a blend of source times destination plus destination times source) where the renderer
// has that blend; where not, once, the factor cut at 1.
void ensureShade(int w, int h) {
    int tw = 0, th = 0;
    if (d.shade && SDL_QueryTexture(d.shade, nullptr, nullptr, &tw, &th) == 0 && tw == w &&
        th == h && d.shadeValid) {
        return;
    }
    if (d.shade && (tw != w || th != h)) {
        SDL_DestroyTexture(d.shade);
        d.shade = nullptr;
    }
    if (!d.shade) {
        d.shade =
            SDL_CreateTexture(d.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!d.shade)
            return;
        SDL_BlendMode twice = SDL_ComposeCustomBlendMode(
            SDL_BLENDFACTOR_DST_COLOR, SDL_BLENDFACTOR_SRC_COLOR, SDL_BLENDOPERATION_ADD,
            SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
        d.shadeDoubles = SDL_SetTextureBlendMode(d.shade, twice) == 0;
        if (!d.shadeDoubles)
            SDL_SetTextureBlendMode(d.shade, SDL_BLENDMODE_MOD);
    }
    auto plan = std::make_unique<port::VgaPlan>();
    port::planVgaLook(*plan, w, h);
    std::vector<uint8_t> texels(size_t(w) * size_t(h) * 4);
    port::vgaShade(*plan, texels.data(), w * 4, false);
    if (!d.shadeDoubles) {
        for (size_t i = 0; i < texels.size(); ++i)
            texels[i] = uint8_t(texels[i] >= 128 ? 255 : texels[i] * 2);
    }
    SDL_UpdateTexture(d.shade, nullptr, texels.data(), w * 4);
    d.shadeValid = true;
}

void drawLook(const SDL_Rect& rect) {
    if (rect.w > port::VgaMaxSize || rect.h > port::VgaMaxSize)
        return;
    ensureShade(rect.w, rect.h);
    if (d.shade)
        SDL_RenderCopy(d.renderer, d.shade, nullptr, &rect);
    if (!d.glow) {
        d.glow =
            SDL_CreateTexture(d.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                              port::VgaGlowWidth, port::VgaGlowHeight);
        if (!d.glow)
            return;
        SDL_SetTextureBlendMode(d.glow, SDL_BLENDMODE_ADD);
        SDL_SetTextureScaleMode(d.glow, SDL_ScaleModeLinear);
        d.glowFresh = false;
    }
    if (!d.glowFresh) {
        static uint8_t low[port::VgaGlowHeight * port::VgaGlowWidth * 4];
        port::vgaGlow(d.pixels, low);
        SDL_UpdateTexture(d.glow, nullptr, low, port::VgaGlowWidth * 4);
        d.glowFresh = true;
    }
    SDL_RenderCopy(d.renderer, d.glow, nullptr, &rect);
}

void drawWithRenderer() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(d.renderer, &w, &h);
    SDL_Rect rect = targetRect(w, h);
    SDL_SetRenderDrawColor(d.renderer, 0, 0, 0, 255);
    SDL_RenderClear(d.renderer);
    SDL_Texture* shown = d.picture;
    if (d.look) {
        // Soft edges across (the linear step mixes over half a pixel), sharp down: the scan
        // lines go over it.
        int fy = (rect.h + 199) / 200;
        ensurePrescaled(2, fy < 1 ? 1 : fy);
        if (d.prescaled)
            shown = d.prescaled;
    } else if (d.mode != Mode::Integer43) {
        // The smallest whole multiple at least as large as the target, so the linear step only
        // ever shrinks and pixel edges stay crisp.
        int fx = (rect.w + 319) / 320, fy = (rect.h + 199) / 200;
        ensurePrescaled(fx < 1 ? 1 : fx, fy < 1 ? 1 : fy);
        if (d.prescaled)
            shown = d.prescaled;
    }
    if (shown == d.picture && !d.pictureFresh) {
        SDL_UpdateTexture(d.picture, nullptr, d.pixels, Width * 4);
        d.pictureFresh = true;
    }
    SDL_RenderCopy(d.renderer, shown, nullptr, &rect);
    if (d.look)
        drawLook(rect);
    sdl::drawOverlay(d.renderer, rect);
    SDL_RenderPresent(d.renderer);
}

// ---- Without: the window's surface ----

// The box the picture fills, no larger than a scale plan takes.
SDL_Rect surfaceBox(int w, int h) {
    SDL_Rect box = targetRect(w, h);
    if (box.w > port::MaxScaled) {
        box.h = int(int64_t(box.h) * port::MaxScaled / box.w);
        box.w = port::MaxScaled;
    }
    if (box.h > port::MaxScaled) {
        box.w = int(int64_t(box.w) * port::MaxScaled / box.h);
        box.h = port::MaxScaled;
    }
    box.x = (w - box.w) / 2;
    box.y = (h - box.h) / 2;
    return box;
}

void clearAround(SDL_Surface* s, const SDL_Rect& box) {
    uint32_t black = SDL_MapRGB(s->format, 0, 0, 0);
    const SDL_Rect sides[4] = {{0, 0, s->w, box.y},
                               {0, box.y + box.h, s->w, s->h - box.y - box.h},
                               {0, box.y, box.x, box.h},
                               {box.x + box.w, box.y, s->w - box.x - box.w, box.h}};
    for (const SDL_Rect& r : sides) {
        if (r.w > 0 && r.h > 0)
            SDL_FillRect(s, &r, black);
    }
}

// An area of the box drawn into the surface (with the look, whole rows of it).
void drawArea(SDL_Surface* s, const port::ScaleArea& area, bool look) {
    auto* corner =
        static_cast<uint8_t*>(s->pixels) + d.box.y * s->pitch + d.box.x * s->format->BytesPerPixel;
    uint32_t format = s->format->format;
    if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
        if (look) {
            port::vgaRows(lookPlan, lookLines, corner, s->pitch, area.top, area.bottom);
        } else {
            port::scaleArea(d.plan, d.pixels, corner, s->pitch, area);
        }
        return;
    }
    auto* row = reinterpret_cast<uint8_t*>(d.row);
    int bpp = s->format->BytesPerPixel, w = area.right - area.left;
    for (int y = area.top; y < area.bottom; ++y) {
        if (look) {
            port::vgaRows(lookPlan, lookLines, row, 0, y, y + 1);
        } else {
            port::scaleArea(d.plan, d.pixels, row, 0,
                            port::ScaleArea{area.left, y, area.right, y + 1});
        }
        SDL_ConvertPixels(w, 1, SDL_PIXELFORMAT_ARGB8888, row + area.left * 4, w * 4, format,
                          corner + y * s->pitch + area.left * bpp, s->pitch);
    }
}

// The picture columns that changed in each picture row, first > last where none did.
struct Changes {
    bool row[Height];
    int16_t first[Height], last[Height];
};

bool findChanges(bool whole, Changes& c) {
    bool any = false;
    for (int y = 0; y < Height; ++y) {
        c.first[y] = 0;
        c.last[y] = Width - 1;
        c.row[y] = whole || rowChanged(y);
        any = any || c.row[y];
        if (whole || !c.row[y])
            continue;
        const uint32_t* now = d.pixels + y * Width;
        const uint32_t* was = d.shown + y * Width;
        while (now[c.first[y]] == was[c.first[y]])
            ++c.first[y];
        while (now[c.last[y]] == was[c.last[y]])
            --c.last[y];
    }
    return any;
}

// Widens [first, last] by picture row y's changed columns.
void takeColumns(const Changes& c, int y, int& first, int& last) {
    if (!c.row[y])
        return;
    first = c.first[y] < first ? c.first[y] : first;
    last = c.last[y] > last ? c.last[y] : last;
}

void drawIntoSurface(bool whole) {
    SDL_Surface* s = SDL_GetWindowSurface(d.window);
    if (!s)
        return;
    if (s != d.surface || s->w != d.surfaceW || s->h != d.surfaceH) {
        // A new surface (the window was resized): the overlay renderer drew into the old one.
        if (d.overlay) {
            SDL_DestroyRenderer(d.overlay);
            sdl::overlayForget();
        }
        d.overlay = nullptr;
        d.surface = s;
        d.surfaceW = s->w;
        d.surfaceH = s->h;
        whole = true;
    }
    SDL_Rect box = surfaceBox(s->w, s->h);
    port::ScaleFilter filter =
        d.mode == Mode::Integer43 ? port::ScaleFilter::Nearest : port::ScaleFilter::Sharp;
    if (!d.planned || filter != d.plan.filter || box.w != d.box.w || box.h != d.box.h) {
        port::planScale(d.plan, filter, box.w, box.h);
        d.planned = true;
        whole = true;
    }
    // The look, where the box is not too large for it.
    bool look = d.look && box.w <= port::VgaMaxSize && box.h <= port::VgaMaxSize;
    if (look && (!d.lookPlanned || box.w != lookPlan.width || box.h != lookPlan.height)) {
        port::planVgaLook(lookPlan, box.w, box.h);
        d.lookPlanned = true;
        whole = true;
    }
    if (box.x != d.box.x || box.y != d.box.y || look != d.lookDrawn)
        whole = true;
    d.box = box;
    d.lookDrawn = look;
    bool over = port::overlayShown();
    // What is drawn over the picture is drawn again over the whole of it.
    whole = whole || over || d.overlaid || !d.shownValid;
    Changes changes;
    if (!findChanges(whole, changes))
        return;
    if (whole)
        clearAround(s, box);
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0)
        return;
    // The look's lines follow the picture; rows whose glow changed are drawn too.
    if (look)
        port::vgaUpdate(lookPlan, lookLines, d.pixels, changes.row, whole);
    auto touched = [&](int y) {
        return look ? port::vgaRowTouched(lookPlan, changes.row, y)
                    : port::rowTouched(d.plan, changes.row, y);
    };
    // Runs of output rows that show a changed picture row, each as wide as their changes.
    SDL_Rect bands[MaxBands];
    int count = 0;
    const port::ScaleAxis& rows = d.plan.rows;
    for (int y = 0; y < box.h;) {
        if (!touched(y)) {
            ++y;
            continue;
        }
        int end = y, first = Width, last = -1;
        while (end < box.h && touched(end)) {
            takeColumns(changes, rows.first[end], first, last);
            takeColumns(changes, rows.second[end], first, last);
            ++end;
        }
        port::ScaleArea area{0, y, box.w, end};
        if (!look)
            port::columnsShowing(d.plan, first, last, area.left, area.right);
        drawArea(s, area, look);
        SDL_Rect band{box.x + area.left, box.y + y, area.right - area.left, end - y};
        if (count < MaxBands) {
            bands[count++] = band;
        } else {
            // Out of bands: the last one grows to take this one in (what it takes in besides
            // is unchanged, so sending it again does no harm).
            SDL_UnionRect(&bands[count - 1], &band, &bands[count - 1]);
        }
        y = end;
    }
    if (SDL_MUSTLOCK(s))
        SDL_UnlockSurface(s);
    std::memcpy(d.shown, d.pixels, sizeof d.shown);
    d.shownValid = true;
    if (over && !d.overlay)
        d.overlay = SDL_CreateSoftwareRenderer(s);
    if (over && d.overlay) {
        sdl::drawOverlay(d.overlay, box);
        SDL_RenderPresent(d.overlay);
    }
    d.overlaid = over;
    if (whole) {
        SDL_UpdateWindowSurface(d.window);
    } else {
        SDL_UpdateWindowSurfaceRects(d.window, bands, count);
    }
}

void draw(bool whole) {
    if (!d.window)
        return;
    if (d.renderer) {
        drawWithRenderer();
    } else {
        drawIntoSurface(whole);
    }
}

} // namespace

namespace sdl {

bool displayOpen(SDL_Window* window) {
    d.window = window;
    d.renderer = chooseRenderer(window);
    if (d.renderer) {
        d.picture = SDL_CreateTexture(d.renderer, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STREAMING, Width, Height);
        SDL_SetTextureScaleMode(d.picture, SDL_ScaleModeNearest);
    } else {
        // The surface goes to the window system as it is, not through a GL texture.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (!SDL_GetWindowSurface(window)) {
            std::fprintf(stderr, "shiftfight: nothing to draw the window with: %s\n",
                         SDL_GetError());
            d.window = nullptr;
            return false;
        }
    }
    d.pictureFresh = d.prescaledValid = d.shownValid = d.planned = d.overlaid = false;
    d.lookPlanned = d.lookDrawn = d.shadeValid = d.glowFresh = false;
    d.surface = nullptr;
    return true;
}

void displayClose() {
    if (d.shade)
        SDL_DestroyTexture(d.shade);
    if (d.glow)
        SDL_DestroyTexture(d.glow);
    d.shade = d.glow = nullptr;
    if (d.prescaled)
        SDL_DestroyTexture(d.prescaled);
    if (d.picture)
        SDL_DestroyTexture(d.picture);
    if (d.renderer)
        SDL_DestroyRenderer(d.renderer);
    if (d.overlay)
        SDL_DestroyRenderer(d.overlay);
    d.prescaled = d.picture = nullptr;
    d.renderer = d.overlay = nullptr;
    sdl::overlayForget();
    d.surface = nullptr;
    d.window = nullptr;
}

void displaySetLook(bool on) {
    d.look = on;
}

void displaySetMode(port::PictureMode mode) {
    d.mode = mode < Mode::Count ? mode : Mode::Sharp43;
}

port::PictureMode displayMode() {
    return d.mode;
}

void displayPicture(const pc::VideoState& video) {
    pc::renderPictureArgb(video, d.pixels);
    d.pictureFresh = d.glowFresh = false;
    draw(false);
}

void displayRedraw() {
    draw(true);
}

void displayTexturesLost() {
    d.pictureFresh = d.prescaledValid = d.shadeValid = d.glowFresh = false;
    sdl::overlayRefill();
    draw(true);
}

bool displayOverlayPoint(int x, int y, int& overlayX, int& overlayY) {
    if (!d.window)
        return false;
    int ww = 0, wh = 0, w = 0, h = 0;
    SDL_GetWindowSize(d.window, &ww, &wh);
    w = ww;
    h = wh;
    if (d.renderer)
        SDL_GetRendererOutputSize(d.renderer, &w, &h); // pixels, where the window counts points
    if (ww <= 0 || wh <= 0)
        return false;
    SDL_Rect box = d.renderer ? targetRect(w, h) : surfaceBox(w, h);
    if (box.w <= 0 || box.h <= 0)
        return false;
    int px = int(int64_t(x) * w / ww), py = int(int64_t(y) * h / wh);
    overlayX = int(int64_t(px - box.x) * port::OverlayWidth / box.w);
    overlayY = int(int64_t(py - box.y) * port::OverlayHeight / box.h);
    return true;
}

} // namespace sdl
