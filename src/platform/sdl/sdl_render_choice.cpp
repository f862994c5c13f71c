// sdl_render_choice.cpp — the window's renderer, or none where the CPU draws the picture better.
#include "platform/sdl/sdl_render_choice.h"

#include <initializer_list>

namespace {

// Whether the window is to be drawn without a renderer: the software one asked for, or no
// accelerated one to be had.
bool softwareAskedFor() {
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return driver && SDL_strcasecmp(driver, "software") == 0;
}

// An OpenGL renderer that the GL library draws on the CPU (a machine or a virtual one without a
// GPU: Mesa's llvmpipe, softpipe, swrast) costs several times what drawing into the window's
// surface does, and looks the same; unless a driver was asked for by name, such a renderer is
// given up for the surface.
bool rendererIsSoftwareGl(SDL_Renderer* renderer) {
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER))
        return false;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || SDL_strncmp(info.name, "opengl", 6) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int GlRenderer = 0x1F01;
    const char* name = getString ? reinterpret_cast<const char*>(getString(GlRenderer)) : nullptr;
    if (!name)
        return false;
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
        if (SDL_strstr(name, soft))
            return true;
    }
    return false;
}

} // namespace

namespace sdl {

SDL_Renderer* chooseRenderer(SDL_Window* window) {
    if (softwareAskedFor())
        return nullptr;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer && rendererIsSoftwareGl(renderer)) {
        SDL_DestroyRenderer(renderer);
        return nullptr;
    }
    return renderer;
}

} // namespace sdl
