// first_present_shim.cpp — loaded with LD_PRELOAD into a program that draws with SDL: notes the
// moment of its first SDL_RenderPresent (CLOCK_MONOTONIC, nanoseconds) in the file named by
// SHIFTFIGHT_FIRST_PRESENT_FILE, then presents as usual. The window benchmark starts the game and
// a minimal SDL program with it, to time each from process start to its first picture.
#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    static Present real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    static bool noted = false;
    real(renderer);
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
