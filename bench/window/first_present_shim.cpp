// first_present_shim.cpp — loaded with LD_PRELOAD into a program that draws with SDL: notes the
// moment of its first present that shows a picture, anything but a black window (SDL_RenderPresent,
// or SDL_UpdateWindowSurface or SDL_UpdateWindowSurfaceRects for a window drawn without a
// renderer; CLOCK_MONOTONIC, nanoseconds), in the file named by SHIFTFIGHT_FIRST_PRESENT_FILE,
// then goes on as usual. The window benchmark starts the game and a minimal SDL program with it,
// to time each from process start to the first picture a player sees: the game's first present
// is the black screen of the graphics mode it has just set. Looking at the pixels takes time the
// program would not have spent; that time is left out of the moment noted. Beside the moment it
// notes what the process holds then (VmRSS and VmHWM in kB, and its threads, from
// /proc/self/status): "nanoseconds rss hwm threads".
#include <SDL.h>
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

bool noted = false;
int64_t lookingNanos = 0; // spent looking at pixels before the picture was found

int64_t monotonicNanos() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The value of one "Name:  value" line of /proc/self/status, or -1.
long statusValue(const char* text, const char* name) {
    const char* at = std::strstr(text, name);
    return at ? std::strtol(at + std::strlen(name), nullptr, 10) : -1;
}

void noteFirst() {
    noted = true;
    long long nanos = static_cast<long long>(monotonicNanos() - lookingNanos);
    char status[4096] = {};
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        size_t n = std::fread(status, 1, sizeof status - 1, f);
        status[n] = 0;
        std::fclose(f);
    }
    if (const char* path = std::getenv("SHIFTFIGHT_FIRST_PRESENT_FILE")) {
        if (FILE* f = std::fopen(path, "w")) {
            std::fprintf(f, "%lld %ld %ld %ld\n", nanos, statusValue(status, "VmRSS:"),
                         statusValue(status, "VmHWM:"), statusValue(status, "Threads:"));
            std::fclose(f);
        }
    }
}

// Whether any of the rows holds a pixel with colour in it (colour: the bits of red, green, blue).
bool anyColour(const uint8_t* pixels, int pitch, int width, int height, uint32_t colour) {
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(pixels + int64_t(y) * pitch);
        for (int x = 0; x < width; ++x) {
            if (row[x] & colour)
                return true;
        }
    }
    return false;
}

// What the window's surface holds, which the update sends (a 32-bit surface; any other counts as
// a picture).
bool surfaceShowsPicture(SDL_Window* window) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    if (!s || s->format->BytesPerPixel != 4)
        return true;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0)
        return true;
    bool shows = anyColour(static_cast<const uint8_t*>(s->pixels), s->pitch, s->w, s->h,
                           s->format->Rmask | s->format->Gmask | s->format->Bmask);
    if (SDL_MUSTLOCK(s))
        SDL_UnlockSurface(s);
    return shows;
}

// What the renderer is about to present, read back before it is.
bool rendererShowsPicture(SDL_Renderer* renderer) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0)
        return true;
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) !=
        0)
        return true;
    return anyColour(reinterpret_cast<const uint8_t*>(pixels.data()), w * 4, w, h, 0x00FFFFFFu);
}

template <typename Look> bool looked(Look look) {
    int64_t start = monotonicNanos();
    bool shows = look();
    lookingNanos += monotonicNanos() - start;
    return shows;
}

} // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    static Present real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    bool shows = !noted && looked([&] { return rendererShowsPicture(renderer); });
    real(renderer);
    if (shows)
        noteFirst();
}

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
    using Update = int (*)(SDL_Window*);
    static Update real = reinterpret_cast<Update>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface"));
    bool shows = !noted && looked([&] { return surfaceShowsPicture(window); });
    int result = real(window);
    if (shows)
        noteFirst();
    return result;
}

extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    using Update = int (*)(SDL_Window*, const SDL_Rect*, int);
    static Update real = reinterpret_cast<Update>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects"));
    bool shows = !noted && looked([&] { return surfaceShowsPicture(window); });
    int result = real(window, rects, count);
    if (shows)
        noteFirst();
    return result;
}
