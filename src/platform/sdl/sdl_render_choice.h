// sdl_render_choice.h — which way the window draws its picture: an accelerated renderer, or none
// (the CPU into the window's surface, see sdl_display.cpp).
#pragma once

#include <SDL.h>

namespace sdl {

// An accelerated renderer for the window, or nullptr when the picture is to be drawn into the
// window's surface: the software renderer asked for (SDL_RENDER_DRIVER=software), no
// accelerated one to be had, or an OpenGL one that draws on the CPU.
SDL_Renderer* chooseRenderer(SDL_Window* window);

} // namespace sdl
