// first_present_shim.cpp — loaded with LD_PRELOAD into a program that draws with SDL: notes the
// moment of its first picture sent to the window (SDL_RenderPresent, or SDL_UpdateWindowSurface
// or SDL_UpdateWindowSurfaceRects for a window drawn without a renderer; CLOCK_MONOTONIC,
// nanoseconds) in the file named by SHIFTFIGHT_FIRST_PRESENT_FILE, then goes on as usual. The
// window benchmark starts the game and a minimal SDL program with it, to time each from process
// start to its first picture.
#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

void noteFirst() {
    static bool noted = false;
    if (noted)
        return;
    noted = true;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (const char* path = std::getenv("SHIFTFIGHT_FIRST_PRESENT_FILE")) {
        if (FILE* f = std::fopen(path, "w")) {
            std::fprintf(f, "%lld\n", (long long)now.tv_sec * 1000000000ll + now.tv_nsec);
            std::fclose(f);
        }
    }
}

} // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    static Present real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    real(renderer);
    noteFirst();
}

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
    using Update = int (*)(SDL_Window*);
    static Update real = reinterpret_cast<Update>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface"));
    int result = real(window);
    noteFirst();
    return result;
}

extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    using Update = int (*)(SDL_Window*, const SDL_Rect*, int);
    static Update real = reinterpret_cast<Update>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects"));
    int result = real(window, rects, count);
    noteFirst();
    return result;
}
